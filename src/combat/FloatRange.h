// A designer's min..max that random values are drawn from. Plain record.
#pragma once

namespace dojo::platform {
class Random;
}

namespace dojo::combat {

struct FloatRange {
  float min = 0;
  float max = 0;

  // Uniform in min..max; min when the range is empty.
  float draw(platform::Random& random) const;
};

}  // namespace dojo::combat
