/*
 * Tests the structured reason that a failed file operation carries: a key for its kind, and fields
 * whose first entry is the path concerned. One table covers reading, writing, listing and creating
 * folders, each row in a fresh temporary folder; a second test covers the size limit and missing
 * permissions.
 */
#include "platform/storage/FileReason.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace dojo::platform {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

struct ReasonCase {
  const char* name;
  // Gets the prepared folder, which holds a folder "taken" and a file "big.txt", and returns the
  // reason of the one operation that fails there.
  std::function<Reason(const fs::path& folder)> fail;
  const char* key;
  const char* path;  // below the folder; the reason's "path" field
};

// Meant for reads that fail. The reason is returned by value because the result it is taken from
// ends with this statement.
Reason reasonOfRead(const fs::path& file, std::uint64_t cap = dataFileMaxBytes) {
  return AtomicFile::readText(file, cap).reason();
}

// Each failing file operation hands the interface a reason of its kind naming the right path,
// beside the English message.
TEST(FileReason, FailedFileOperationsNameTheirKindAndPath) {
  // The path is not always the one passed in: writing "nope/file.xml" names the missing folder
  // "nope", while creating "big.txt/sub" names the whole path. Listing a file as if it were a
  // folder counts as a missing folder.
  const ReasonCase cases[] = {
      {"read a missing file", [](const fs::path& f) { return reasonOfRead(f / "absent.xml"); },
       "reason_file_missing", "absent.xml"},
      {"read a folder", [](const fs::path& f) { return reasonOfRead(f / "taken"); }, "reason_not_a_file",
       "taken"},
      {"read over the cap", [](const fs::path& f) { return reasonOfRead(f / "big.txt", 4); },
       "reason_file_too_large", "big.txt"},
      {"write into a missing folder",
       [](const fs::path& f) { return AtomicFile::writeText(f / "nope" / "file.xml", "x").reason(); },
       "reason_folder_missing", "nope"},
      {"write over a folder",
       [](const fs::path& f) { return AtomicFile::writeText(f / "taken", "x").reason(); },
       "reason_file_unwritable", "taken"},
      {"list a missing folder", [](const fs::path& f) { return FileSystem::listFiles(f / "gone").reason(); },
       "reason_folder_missing", "gone"},
      {"list a file", [](const fs::path& f) { return FileSystem::listFolders(f / "big.txt").reason(); },
       "reason_folder_missing", "big.txt"},
      {"make a folder where a file is",
       [](const fs::path& f) { return FileSystem::createFolders(f / "big.txt" / "sub").reason(); },
       "reason_folder_not_made", "big.txt/sub"},
  };
  for (const ReasonCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    fs::create_directory(folder / "taken");
    ASSERT_TRUE(AtomicFile::writeText(folder / "big.txt", "more than four bytes"));
    const Reason reason = c.fail(folder.path());
    EXPECT_EQ(reason.key, c.key);
    // Stops here when there are no fields, since front() on an empty container is undefined.
    ASSERT_FALSE(reason.fields.empty());
    EXPECT_EQ(reason.fields.front(),
              (std::pair<std::string, std::string>{"path", (folder / c.path).string()}));
  }
}

TEST(FileReason, TheCapAndPermissionsAreSaidAsSuch) {
  TempFolder folder;
  ASSERT_TRUE(AtomicFile::writeText(folder / "big.txt", std::string(3 << 20, 'x')));
  // The file has 3 MiB and the cap is 2 << 20 = 2097152 bytes, which the last field words as "2
  // MiB".
  const Reason cap = reasonOfRead(folder / "big.txt", 2 << 20);
  EXPECT_EQ(cap.fields.back(), (std::pair<std::string, std::string>{"limit", "2 MiB"}));
  // Root passes over permission bits, so the refusals can only be seen by an ordinary user.
  // Without write permission on the folder, no entry can be made in it.
  DOJO_EXPECT_UNPRIVILEGED([] {
    TempFolder locked;
    fs::permissions(locked.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(AtomicFile::writeText(locked / "a.xml", "x").reason().key, "reason_no_permission");
    EXPECT_EQ(FileSystem::createFolders(locked / "sub").reason().key, "reason_no_permission");
    // Reached even when a check above fails, because EXPECT does not leave the function; the
    // folder is writable again before its cleanup.
    fs::permissions(locked.path(), fs::perms::owner_all);
  });
}

}  // namespace
}  // namespace dojo::platform
