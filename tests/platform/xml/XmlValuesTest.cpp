/*
 * Checks that numbers and booleans survive the trip to XML text and back. Formatted floats are
 * compared with known texts, parsed again and matched bit for bit, and a separate search looks for
 * a decimal one digit shorter that would have done as well. A fixed table covers the edges of the
 * format, and a seeded random run covers ordinary bit patterns. The remaining tests fix the
 * thresholds for doubles and the inputs the parsers accept or refuse.
 */
#include "platform/xml/XmlValues.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace dojo::platform::xml {
namespace {

// Compares bits because == would call 0 and -0 equal, and the sign of zero has to survive the
// round trip.
bool sameFloat(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Significant digits of a formatted number (leading zeros excluded).
int significantDigits(const std::string& text) {
  int count = 0;
  bool started = false;
  for (char c : text) {
    if (c == 'E') break;
    if (c < '0' || c > '9') continue;
    if (c != '0') started = true;
    if (started) ++count;
  }
  // Trailing zeros of a plain integer are not significant ("10000000").
  if (text.find('.') == std::string::npos && text.find('E') == std::string::npos) {
    // "10000000" counts 8 digits and drops 7, leaving 1. Plain "0" counts none and ends at -1,
    // which the caller's digits <= 1 test catches.
    for (auto it = text.rbegin(); it != text.rend() && *it == '0'; ++it) --count;
  }
  return count;
}

// True when some decimal with one digit fewer than the text also reads back to the value:
// the nearest such decimal and both its neighbours are tried, independently of the formatter.
bool shorterTextExists(float value, const std::string& text) {
  const int digits = significantDigits(text);
  if (digits <= 1) return false;
  char buffer[64];
  // %e prints one digit before the point, so a precision of digits - 2 gives one digit fewer than
  // the text. "0.33333334" has 8 digits and yields "3.333333e-01".
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 2, static_cast<double>(value));
  std::string mantissa(buffer, std::string(buffer).find('e'));
  const std::string exponent = std::string(buffer).substr(mantissa.size());
  const bool negative = mantissa.front() == '-';
  if (negative) mantissa.erase(0, 1);
  // Removing the point turns the mantissa into an integer. With two digits the precision is 0 and
  // there is no point; erasing at size() is then a valid no-op, while npos would throw.
  mantissa.erase(mantissa.find('.') == std::string::npos ? mantissa.size() : mantissa.find('.'), 1);
  const long long nearest = std::stoll(mantissa);
  // Floats lie closer together just below a power of two than above it, so the nearest decimal may
  // miss the value while a neighbour on the other side still reads back to it.
  for (long long m = nearest - 1; m <= nearest + 1; ++m) {
    // The exponent is lowered by the digits that stood after the point: 3.333333e-01 becomes
    // 3333333e-7.
    const std::string candidate = (negative ? "-" : "") + std::to_string(m) + "e" +
                                  std::to_string(std::stoi(exponent.substr(1)) - (digits - 2));
    if (sameFloat(std::strtof(candidate.c_str(), nullptr), value)) return true;
  }
  return false;
}

TEST(XmlValuesTest, FloatsTakeTheShortestSchemaForm) {
  struct Case {
    float value;
    const char* text;
  };
  // Plain notation holds from 0.0001 up to 100000000; 1e-5 and 1e9 switch to an exponent of at
  // least two digits. 123456789.0f is stored as 123456792, and eight digits, 123456790, are enough
  // to find it again.
  const Case cases[] = {
      {0.1f, "0.1"},
      {1e-5f, "1E-05"},
      {1.5e-5f, "1.5E-05"},
      {FLT_MAX, "3.4028235E+38"},
      {-FLT_MAX, "-3.4028235E+38"},
      {FLT_MIN, "1.1754944E-38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {1e-40f, "1E-40"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {1e7f, "10000000"},
      {1e8f, "100000000"},
      {1e9f, "1E+09"},
      {123456789.0f, "123456790"},
      {16777216.0f, "16777216"},
      {1.0f / 3.0f, "0.33333334"},
      {-2.5f, "-2.5"},
      {128.0f, "128"},
      {-60.0f, "-60"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::infinity(), "INF"},
      {-std::numeric_limits<float>::infinity(), "-INF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = formatFloat(c.value);
    EXPECT_EQ(text, c.text);
    const auto back = parseFloat(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(sameFloat(*back, c.value));
    if (std::isfinite(c.value)) {
      EXPECT_FALSE(shorterTextExists(c.value, text));
    }
  }
  // NaN stands apart from the table because it has many bit patterns, so only its being NaN is
  // required after parsing.
  EXPECT_EQ(formatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
  const auto nan = parseFloat("NaN");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(XmlValuesTest, AnyFloatReadsBackFromItsShortestText) {
  // The fixed seed repeats the same values on every run, so a failure can be reproduced. Raw bits
  // reach subnormals and both signs as well as every exponent range.
  std::mt19937 random(20240611u);
  for (int i = 0; i < 20000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    const std::string text = formatFloat(value);
    const auto back = parseFloat(text);
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_TRUE(sameFloat(*back, value)) << text;
    ASSERT_FALSE(shorterTextExists(value, text)) << text;
    ASSERT_EQ(text.find_first_not_of("0123456789.-+E"), std::string::npos) << text;
    const auto e = text.find('E');
    if (e != std::string::npos) {
      ASSERT_TRUE(text[e + 1] == '+' || text[e + 1] == '-') << text;
      // Subtracting the E and its sign leaves the exponent digits: "1E-05" has size 5 and E at 1,
      // so 5 - 1 - 2 = 2.
      ASSERT_GE(text.size() - e - 2, 2u) << text;
      const float magnitude = std::fabs(value);
      ASSERT_TRUE(magnitude < 1e-4f || magnitude >= 1e9f) << text;
    }
  }
}

// Doubles stay plain for longer than floats: 1e16 is written out in full and the exponent starts
// at 1e17.
TEST(XmlValuesTest, DoublesUseTheirOwnPrecision) {
  EXPECT_EQ(formatDouble(0.1), "0.1");
  EXPECT_EQ(formatDouble(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(formatDouble(1e-5), "1E-05");
  EXPECT_EQ(formatDouble(DBL_MAX), "1.7976931348623157E+308");
  EXPECT_EQ(formatDouble(1e16), "10000000000000000");
  EXPECT_EQ(formatDouble(1e17), "1E+17");
  EXPECT_EQ(parseDouble("1.7976931348623157E+308"), DBL_MAX);
}

TEST(XmlValuesTest, ReadsSchemaFormsAndRejectsTheRest) {
  EXPECT_EQ(parseFloat(" 1.5\n"), 1.5f);
  EXPECT_EQ(parseFloat("+2"), 2.0f);
  EXPECT_EQ(parseFloat("1e3"), 1000.0f);
  EXPECT_EQ(parseFloat(".5"), 0.5f);
  EXPECT_EQ(parseFloat("1."), 1.0f);
  EXPECT_EQ(parseFloat("-INF"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(parseFloat("1E-50"), 0.0f);  // underflow is the nearest value, not an error
  // Overflow is refused although underflow gives zero: 3.5E+38 lies above FLT_MAX. Only the exact
  // spellings INF and NaN count, and a number must use up the whole trimmed text.
  for (const char* bad : {"", " ", "abc", "1,5", "inf", "nan", "Infinity", "0x10", "1e", "+-1", "--1",
                          "3.5E+38", "1E+99999999999999999999", "1.5f"}) {
    EXPECT_FALSE(parseFloat(bad).has_value()) << bad;
  }

  EXPECT_EQ(parseInt(" 42 "), 42);
  EXPECT_EQ(parseInt("+7"), 7);
  EXPECT_EQ(parseInt("-2147483648"), std::numeric_limits<int>::min());
  EXPECT_EQ(parseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  // Integers take neither a fraction nor an exponent, even when the value is whole, as in "4.0"
  // and "1e3". 2147483648 is one past the largest int.
  for (const char* bad :
       {"", "2147483648", "4.0", "1e3", "0x1F", "12a", "+-3", "99999999999999999999999999"}) {
    EXPECT_FALSE(parseInt(bad).has_value()) << bad;
  }
  EXPECT_FALSE(parseInt64("9223372036854775808").has_value());

  EXPECT_EQ(parseBool("true"), true);
  EXPECT_EQ(parseBool(" 0 "), false);
  EXPECT_EQ(parseBool("1"), true);
  EXPECT_FALSE(parseBool("True").has_value());
  EXPECT_FALSE(parseBool("yes").has_value());
}

}  // namespace
}  // namespace dojo::platform::xml
