/*
 * Turns numbers and booleans into XML text and back, for the scalar fields that formatValue and
 * parseValue handle. Writing picks the shortest digits that read back to the same value, then lays
 * them out in plain or exponent form. Reading trims XML white space, drops one leading plus, and
 * accepts a number only if the whole remaining text is consumed. Bad input comes back as an empty
 * optional, which parseValue turns into a message. No state is kept between calls.
 */
#include "platform/xml/XmlValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace dojo::platform::xml {
namespace {

// Digits needed to round-trip any value of the type: up to this many integer digits are written
// out in full, so "-60" never turns into "-6E+01".
template <class F>
constexpr int roundTripDigits = std::numeric_limits<F>::max_digits10;

template <class F>
std::string formatReal(F value) {
  // These cases must leave first: to_chars writes infinities and NaN without the exponent that the
  // code below searches for.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return std::signbit(value) ? "-0" : "0";

  // Shortest round-trip digits in the form [-]d[.ddd]e±XX.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = sci.find('e');
  const bool negative = sci.front() == '-';
  std::string digits;
  for (char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::string_view expText = sci.substr(e + 1);
  // from_chars rejects a leading plus but takes a minus, so only the plus is removed.
  if (expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

  const int count = static_cast<int>(digits.size());
  const int integerDigits = exponent + 1;  // digits before the decimal point in plain form
  std::string out = negative ? "-" : "";
  // Exponent form is kept for extremes. For float the limit is 9 integer digits, so 1e8 is written
  // as 100000000 and 1e9 as 1E+09; at the small end 0.00012 stays plain while 0.000012 becomes
  // 1.2E-05.
  if (integerDigits > std::max(count, roundTripDigits<F>) || integerDigits < -3) {
    out += digits.front();
    if (count > 1) out.append(".").append(digits, 1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (integerDigits <= 0) {
    // 0.00012 has digits 12 and exponent -4, so integerDigits is -3 and three zeros go between the
    // point and the digits.
    out.append("0.").append(static_cast<std::size_t>(-integerDigits), '0').append(digits);
  } else if (integerDigits >= count) {
    // 1200 has digits 12 and integerDigits 4, so two zeros are appended.
    out.append(digits).append(static_cast<std::size_t>(integerDigits - count), '0');
  } else {
    const auto split = static_cast<std::size_t>(integerDigits);
    out.append(digits, 0, split).append(".").append(digits, split);
  }
  return out;
}

// The schema allows a leading "+", which from_chars does not; a second sign after it is an error.
std::optional<std::string_view> withoutPlus(std::string_view text) {
  text = trimXmlSpace(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  return text;
}

template <class F>
std::optional<F> parseReal(std::string_view text) {
  const std::string_view trimmed = trimXmlSpace(text);
  if (trimmed == "INF") return std::numeric_limits<F>::infinity();
  if (trimmed == "-INF") return -std::numeric_limits<F>::infinity();
  if (trimmed == "NaN") return std::numeric_limits<F>::quiet_NaN();
  const auto number = withoutPlus(trimmed);
  if (!number) return std::nullopt;
  // from_chars also takes "inf", "nan(...)" and the like, which the schema does not.
  const bool plain = std::all_of(number->begin(), number->end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
  });
  if (!plain) return std::nullopt;
  F value{};
  const char* end = number->data() + number->size();
  const auto [ptr, ec] = std::from_chars(number->data(), end, value, std::chars_format::general);
  // Checked before the range error, because from_chars moves ptr past the whole number even when
  // it does not fit; trailing characters therefore fail here.
  if (ptr != end) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Too small for the type reads as zero (the nearest value); too large is an error.
    long double wide = 0;
    const auto [widePtr, wideEc] = std::from_chars(number->data(), end, wide, std::chars_format::general);
    // For float, 1e-50 passes and is narrowed to zero, while 1e50 is rejected for being at least
    // 1.
    if (wideEc != std::errc() || widePtr != end || std::fabs(wide) >= 1) return std::nullopt;
    return static_cast<F>(wide);
  }
  if (ec != std::errc()) return std::nullopt;
  return value;
}

template <class I>
std::optional<I> parseInteger(std::string_view text) {
  const auto number = withoutPlus(text);
  if (!number) return std::nullopt;
  I value{};
  const char* end = number->data() + number->size();
  const auto [ptr, ec] = std::from_chars(number->data(), end, value);
  // Overflow sets ec, while text such as 12.5 stops at the point and leaves ptr short of end; both
  // fail.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::string formatFloat(float value) { return formatReal(value); }
std::string formatDouble(double value) { return formatReal(value); }

std::optional<float> parseFloat(std::string_view text) { return parseReal<float>(text); }
std::optional<double> parseDouble(std::string_view text) { return parseReal<double>(text); }
std::optional<int> parseInt(std::string_view text) { return parseInteger<int>(text); }
std::optional<std::int64_t> parseInt64(std::string_view text) { return parseInteger<std::int64_t>(text); }

std::optional<bool> parseBool(std::string_view text) {
  const std::string_view value = trimXmlSpace(text);
  if (value == "true" || value == "1") return true;
  if (value == "false" || value == "0") return false;
  return std::nullopt;
}

// The result points into the caller's text, so it must not outlive it. Blank input gives an empty
// view, which the number and boolean parsers reject.
std::string_view trimXmlSpace(std::string_view text) {
  constexpr std::string_view space = " \t\r\n";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace dojo::platform::xml
