#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <span>

#include "platform/audio/Mixer.h"
#include "platform/helpers/Log.h"

namespace dojo::platform {

struct SdlAudioDevice::Impl {
  SDL_AudioDeviceID id = 0;
  SDL_AudioSpec obtained{};
  std::string driver;
  // Set before the device is unpaused, destroyed after it is closed.
  std::unique_ptr<Mixer> mixer;
};

namespace {

void SDLCALL fill(void* user, Uint8* stream, int length) {
  auto* impl = static_cast<SdlAudioDevice::Impl*>(user);
  impl->mixer->render(
      std::span<float>(reinterpret_cast<float*>(stream), std::size_t(length) / sizeof(float)));
}

// Starts SDL audio and opens the default device; on failure leaves the subsystem shut down.
bool openDefault(SdlAudioDevice::Impl& impl, std::string& failure) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = SdlAudioDevice::requestedRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = SdlAudioDevice::requestedFrames;
  want.callback = fill;
  want.userdata = &impl;
  // Only the rate follows the device; SDL converts format and buffer size if it must.
  impl.id = SDL_OpenAudioDevice(nullptr, 0, &want, &impl.obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (impl.id == 0) {
    failure = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  impl.driver = driver ? driver : "";
  return true;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
  auto impl = std::make_unique<Impl>();
  std::string failure;
  if (!openDefault(*impl, failure)) {
    log::warning("audio: no output device opened (" + failure + "); using SDL's dummy driver");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!openDefault(*impl, failure)) {
      log::error("audio: SDL's dummy driver did not open either (" + failure + ")");
      return nullptr;
    }
  }
  impl->mixer = std::make_unique<Mixer>(impl->obtained.freq);
  log::info("audio: " + impl->driver + " at " + std::to_string(impl->obtained.freq) + " Hz, " +
            std::to_string(impl->obtained.samples) + "-frame buffer");
  SDL_PauseAudioDevice(impl->id, 0);
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(impl)));
}

SdlAudioDevice::SdlAudioDevice(std::unique_ptr<Impl> opened) : impl(std::move(opened)) {}

SdlAudioDevice::~SdlAudioDevice() {
  // Closing waits for a running callback, so the mixer is no longer in use below.
  SDL_CloseAudioDevice(impl->id);
  impl->mixer.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mixer& SdlAudioDevice::mixer() { return *impl->mixer; }

int SdlAudioDevice::sampleRate() const { return impl->obtained.freq; }

int SdlAudioDevice::bufferFrames() const { return impl->obtained.samples; }

double SdlAudioDevice::outputLatencySeconds() const {
  return double(impl->obtained.samples) / impl->obtained.freq;
}

std::string SdlAudioDevice::driverName() const { return impl->driver; }

void SdlAudioDevice::advance(double) { impl->mixer->pump(); }

}  // namespace dojo::platform
