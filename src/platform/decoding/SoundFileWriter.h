// Writes a clip as a sound file: WAV, FLAC, Ogg Vorbis or MP3 (with an encoder tag for gapless decoding).
#pragma once

#include <filesystem>

namespace dojo::platform {

struct AudioClip;

enum class SoundFileType { Wav16, Flac16, OggVorbis, Mp3 };

// Throws AudioFileError naming the file when it cannot be written.
void writeSoundFile(const std::filesystem::path& path, const AudioClip& clip, SoundFileType type);

}  // namespace dojo::platform
