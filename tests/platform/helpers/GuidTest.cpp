/*
 * Checks the shape of generated ids, the validator that accepts or refuses such text, and that ids
 * come from the shared random generator, so that seeding it again repeats them.
 */
#include "platform/helpers/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/helpers/Random.h"

namespace dojo::platform {
namespace {

TEST(Guid, LowerCaseVersionFourTextUniqueWithinARun) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = newGuid();
    ASSERT_TRUE(std::regex_match(id, form)) << id;
    ASSERT_TRUE(isGuidText(id));
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000u);
  // Each text breaks one rule: empty, 36 characters without hyphens, capital letters, a last group
  // of 11 digits, and an underscore in place of a hyphen.
  for (const char* bad : {"", "0123456789abcdef0123456789abcdef0123", "ABCDEF01-2345-4678-9abc-def012345678",
                          "abcdef01-2345-4678-9abc-def01234567", "abcdef01_2345-4678-9abc-def012345678"}) {
    EXPECT_FALSE(isGuidText(bad)) << bad;
  }
}

TEST(Guid, SeededSharedGeneratorRepeatsTheIds) {
  Random::seedShared(2024);
  const std::string first = newGuid();
  const std::string second = newGuid();
  Random::seedShared(2024);
  EXPECT_EQ(newGuid(), first);
  EXPECT_EQ(newGuid(), second);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace dojo::platform
