/*
 * Checks that a failure's reason is turned into a sentence in the current language, using the text
 * tables in the source data folder. Each case switches the shared LocalizationManager to English
 * and then to German and compares both sentences.
 */
#include "frontend/ReasonText.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/LocalizationManager.h"
#include "platform/storage/Resources.h"

namespace dojo::frontend {
namespace {

// A failure's reason reads in the shipped tables' language, its places filled; a reason
// without a key still says something in that language.
TEST(ReasonText, ReasonsReadInThePlayersLanguage) {
  const platform::Resources resources{{std::filesystem::path(DOJO_SOURCE_DATA_DIR)}};
  // The setup is static and receives a pointer to the local resources, so the empty setup at the
  // end has to replace it before they go out of scope.
  LocalizationManager::setup({&resources, nullptr, nullptr, [] { return std::string("C"); }});
  struct Case {
    platform::Reason reason;
    const char* english;
    const char* german;
  };
  // Places are filled by name: path and limit both land in the sentence about a file that is too
  // large.
  const Case cases[] = {
      {{"reason_file_missing", {{"path", "/m/a.mp3"}}}, "/m/a.mp3 does not exist", "/m/a.mp3 gibt es nicht"},
      {{"reason_file_too_large", {{"path", "/m/a.xml"}, {"limit", "32 MiB"}}},
       "/m/a.xml is larger than 32 MiB",
       "/m/a.xml ist größer als 32 MiB"},
      {{"reason_folder_read_only", {{"path", "/d"}}},
       "the folder /d is read-only",
       "der Ordner /d ist schreibgeschützt"},
      {{}, "something went wrong (the log says what)", "etwas ist schiefgegangen (Näheres im Protokoll)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason.key);
    ASSERT_TRUE(LocalizationManager::setLanguage("EN"));
    EXPECT_EQ(reasonText(c.reason), c.english);
    ASSERT_TRUE(LocalizationManager::setLanguage("DE"));
    EXPECT_EQ(reasonText(c.reason), c.german);
  }
  LocalizationManager::setup({});
}

}  // namespace
}  // namespace dojo::frontend
