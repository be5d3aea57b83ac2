// The player-facing reason of a failed file operation: the system's error number mapped to a
// few kinds the interface can say in the player's language ("reason_file_missing" with the
// path, ...), beside the English text with the system's own words that the log keeps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/helpers/Result.h"

namespace dojo::platform {

enum class FileAction { Read, Write, List, CreateFolder, Delete, Move };

// "<what> <path>: <system text>" with the reason of that action and error number.
Error fileError(FileAction action, std::string_view what, const std::filesystem::path& path, int code);
Error fileError(FileAction action, std::string_view what, const std::filesystem::path& path,
                const std::error_code& ec);
// A reason naming only the path ("reason_not_a_file", ...).
Reason fileReason(std::string_view key, const std::filesystem::path& path);

}  // namespace dojo::platform
