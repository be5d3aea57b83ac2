// A catalogue song the Sandbox plays and shows: its clip and tempo. Plain record.
#pragma once

#include <memory>
#include <string>

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::app {

struct SandboxSong {
  std::shared_ptr<const platform::AudioClip> clip;
  float bpm = 120;
  std::string title;
};

}  // namespace dojo::app
