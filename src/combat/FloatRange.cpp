/*
 * Equal or reversed bounds yield min without drawing from the generator.
 */
#include "combat/FloatRange.h"

#include "platform/helpers/Random.h"

namespace dojo::combat {

float FloatRange::draw(platform::Random& random) const { return max > min ? random.range(min, max) : min; }

}  // namespace dojo::combat
