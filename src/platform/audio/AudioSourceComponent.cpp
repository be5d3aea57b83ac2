/*
 * Constructs the wrapped AudioSource on the given mixer, which the source keeps by reference.
 */
#include "platform/audio/AudioSourceComponent.h"

namespace dojo::platform {

AudioSourceComponent::AudioSourceComponent(Mixer& mixer) : source_(mixer) {}

AudioSourceComponent::~AudioSourceComponent() = default;

}  // namespace dojo::platform
