#include "platform/audio/AudioDevice.h"

#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/helpers/Log.h"

namespace dojo::platform {

std::unique_ptr<AudioDevice> openAudioDevice(bool headless) {
  // Nobody hears a headless run: its sources only need to move on.
  if (headless)
    return std::make_unique<HeadlessAudioDevice>(HeadlessAudioDevice::defaultSampleRate,
                                                 HeadlessAudioDevice::Output::Skipped);
  if (auto device = SdlAudioDevice::open()) return device;
  log::error("audio: no sound; the game runs on the silent headless audio clock");
  return std::make_unique<HeadlessAudioDevice>();
}

}  // namespace dojo::platform
