/*
 * Replaces files as a whole and reads them whole up to a size limit. A write goes to a temporary
 * file beside the target, is flushed, and only then renamed over it, so a failure before the
 * rename leaves the old content in place. Reads check the size before allocating and again while
 * reading, since the file may change in between. Failures come back as errors that carry the path
 * and, for system calls, the errno value.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/storage/FileReason.h"

namespace dojo::platform {
namespace fs = std::filesystem;

namespace {

Error readError(std::string_view what, const fs::path& path, int code) {
  return fileError(FileAction::Read, what, path, code);
}

Error writeError(std::string_view what, const fs::path& path, int code) {
  return fileError(FileAction::Write, what, path, code);
}

// Closes the descriptor and removes the temporary file unless the write was committed.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The temporary file sits in the target's own folder because rename cannot move a file across
    // file systems. mkostemp replaces the X characters in name_ with the name it actually created.
    name_ = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    created_ = fd_ >= 0;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !committed_) ::unlink(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& name() const { return name_; }
  int close() {
    const int rc = ::close(fd_);
    // Cleared even when close fails, so that the destructor does not close the same descriptor
    // number again. created_ still remembers that there is a file to remove.
    fd_ = -1;
    return rc;
  }
  void committed() { committed_ = true; }

 private:
  std::string name_;
  int fd_ = -1;
  bool created_ = false;
  bool committed_ = false;
};

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // write may accept fewer bytes than asked for, so the loop moves on by what was taken; a call
    // interrupted by a signal is simply repeated.
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The rename is only durable once the folder's entry is on disk as well.
void syncFolder(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failures here are not reported: the target has already been replaced by this point.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// "32 MiB (33554432 bytes)" for whole mebibytes, else "4096 bytes".
std::string sizeText(std::uint64_t bytes) {
  constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
  const std::string exact = std::to_string(bytes) + " bytes";
  if (bytes >= mebibyte && bytes % mebibyte == 0)
    return std::to_string(bytes / mebibyte) + " MiB (" + exact + ")";
  return exact;
}

Error tooLarge(const fs::path& path, std::uint64_t maxBytes) {
  Reason reason = fileReason("reason_file_too_large", path);
  constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
  reason.fields.emplace_back("limit", maxBytes >= mebibyte ? std::to_string(maxBytes / mebibyte) + " MiB"
                                                           : std::to_string(maxBytes) + " B");
  return Error{"not read: " + path.string() + " is larger than the limit of " + sizeText(maxBytes),
               std::move(reason)};
}

template <class Container>
Result<Container> readWhole(const fs::path& path, std::uint64_t maxBytes) {
  // O_NONBLOCK so that a FIFO in place of the file cannot block the open; regular files ignore it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return readError("cannot open", path, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // errno is saved first because close may overwrite it.
    const int error = errno;
    ::close(fd);
    return readError("cannot read", path, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Error{"not a regular file: " + path.string(), fileReason("reason_not_a_file", path)};
  }
  // Checked before the buffer is sized, so an oversized file is turned down without allocating
  // memory for it.
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return tooLarge(path, maxBytes);
  }
  Container content;
  content.resize(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  for (;;) {
    // Files may grow between fstat and read; keep reading until the end, one byte past the cap
    // at most, which is enough to tell that it was passed.
    if (filled == content.size()) {
      if (filled > maxBytes) {
        ::close(fd);
        return tooLarge(path, maxBytes);
      }
      // With a limit of 10000 and 4096 bytes found by fstat, the buffer grows from 4096 to 8192
      // and then to 10001. If the file did not grow, the first enlargement just gives read room to
      // report the end with 0. A file whose reported size is 0 is read the same way.
      content.resize(static_cast<std::size_t>(std::min<std::uint64_t>(filled + 4096, maxBytes + 1)));
    }
    const ssize_t got = ::read(fd, content.data() + filled, content.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return readError("cannot read", path, error);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    if (filled > maxBytes) {
      ::close(fd);
      return tooLarge(path, maxBytes);
    }
  }
  ::close(fd);
  if (filled > maxBytes) return tooLarge(path, maxBytes);
  // Cuts off the unused room from the last enlargement, or the shortfall if the file shrank after
  // fstat.
  content.resize(filled);
  return content;
}

}  // namespace

Status AtomicFile::writeBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
  TemporaryFile temporary(path);
  if (!temporary.opened()) return writeError("cannot create a temporary file for", path, errno);
  // mkstemp makes the file private; saved game files are ordinary user files.
  ::fchmod(temporary.fd(), 0644);
  // errno is read while the error is being built, before the destructor of temporary closes and
  // unlinks, which could change it.
  if (!writeAll(temporary.fd(), bytes.data(), bytes.size())) return writeError("cannot write", path, errno);
  // The data must be on disk before the rename; otherwise a crash could leave the target's name
  // pointing to incomplete content.
  if (::fsync(temporary.fd()) != 0) return writeError("cannot flush", path, errno);
  if (temporary.close() != 0) return writeError("cannot close", path, errno);
  // rename swaps the file in one step, so anyone opening the path gets either the old content or
  // the complete new one.
  if (::rename(temporary.name().c_str(), path.c_str()) != 0) return writeError("cannot replace", path, errno);
  // The temporary name no longer exists after the rename, so the destructor must not try to unlink
  // it.
  temporary.committed();
  syncFolder(path);
  return {};
}

Status AtomicFile::writeText(const fs::path& path, std::string_view text) {
  // The characters are written byte for byte, without a terminating null or any line-ending
  // conversion.
  return writeBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

Result<std::string> AtomicFile::readText(const fs::path& path, std::uint64_t maxBytes) {
  return readWhole<std::string>(path, maxBytes);
}

Result<std::vector<std::uint8_t>> AtomicFile::readBytes(const fs::path& path, std::uint64_t maxBytes) {
  return readWhole<std::vector<std::uint8_t>>(path, maxBytes);
}

}  // namespace dojo::platform
