/*
 * Turns a failed file operation into an Error with two sides: an English message with the system's
 * text, and a Reason made of a key and a path. The error number picks the key where it tells
 * enough by itself; otherwise the action does. The error_code overload goes through the errno one
 * and then puts in its own message.
 */
#include "platform/storage/FileReason.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace dojo::platform {
namespace fs = std::filesystem;

namespace {

// The number is tried first, the action second: EACCES gives "reason_no_permission" for every
// action, while EIO on a Read falls through to "reason_file_unreadable".
std::string_view keyOf(FileAction action, int code) {
  switch (code) {
    case EACCES:
    case EPERM:
    case EROFS:
      return "reason_no_permission";
    case ENOSPC:
    case EDQUOT:
      return "reason_disk_full";
    case ENOENT:
    case ENOTDIR:
      if (action == FileAction::Read) return "reason_file_missing";
      if (action == FileAction::List || action == FileAction::Write) return "reason_folder_missing";
      // For CreateFolder, Delete and Move a missing path has no key of its own, so the action's
      // general one below is used.
      break;
    default:
      break;
  }
  switch (action) {
    case FileAction::Read:
      return "reason_file_unreadable";
    case FileAction::Write:
      return "reason_file_unwritable";
    case FileAction::List:
      return "reason_folder_unreadable";
    case FileAction::CreateFolder:
      return "reason_folder_not_made";
    case FileAction::Delete:
      return "reason_file_not_deleted";
    case FileAction::Move:
      return "reason_file_not_moved";
  }
  return "reason_file_unreadable";
}

}  // namespace

Reason fileReason(std::string_view key, const fs::path& path) {
  return Reason{std::string(key), {{"path", path.string()}}};
}

Error fileError(FileAction action, std::string_view what, const fs::path& path, int code) {
  // A missing folder is named itself, not the file that was to go into it.
  const bool folderGone = action == FileAction::Write && (code == ENOENT || code == ENOTDIR);
  return Error{std::string(what) + " " + path.string() + ": " + std::strerror(code),
               fileReason(keyOf(action, code), folderGone ? path.parent_path() : path)};
}

Error fileError(FileAction action, std::string_view what, const fs::path& path, const std::error_code& ec) {
  const bool system = ec.category() == std::generic_category() || ec.category() == std::system_category();
  // Values of other categories are not errno numbers; 0 matches no case in keyOf, so the action
  // alone picks the key.
  Error error = fileError(action, what, path, system ? ec.value() : 0);
  error.message = std::string(what) + " " + path.string() + ": " + ec.message();
  return error;
}

}  // namespace dojo::platform
