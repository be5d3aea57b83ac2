// Writes a clip as a sound file: WAV, FLAC, Ogg Vorbis or MP3 (with an encoder tag for gapless decoding).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dojo::platform {

struct AudioClip;

enum class SoundFileType { Wav16, Flac16, OggVorbis, Mp3 };

// Throws AudioFileError naming the file when it cannot be written.
void writeSoundFile(const std::filesystem::path& path, const AudioClip& clip, SoundFileType type);
// The file's bytes, made in memory (to be written atomically); throws AudioFileError naming
// `name` when the clip cannot be encoded.
std::vector<std::uint8_t> encodeSoundFile(const AudioClip& clip, SoundFileType type, const std::string& name);

}  // namespace dojo::platform
