// Tells which decoder a music file needs, from its first bytes and, failing that, its extension.
#pragma once

#include <filesystem>

namespace dojo::platform {

enum class AudioFileKind { Missing, Unknown, Mp3, SoundFile };

AudioFileKind probeAudioFile(const std::filesystem::path& path);

}  // namespace dojo::platform
