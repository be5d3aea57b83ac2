// Text forms of the values stored in the game's XML files: XML Schema lexical forms with "." as
// decimal point, floats as the shortest text that reads back to the same value. Used by the XML
// writer and reader (platform/Xml.h); pure functions, safe on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dojo::platform::xml {

// Shortest round-trip digits; plain decimal ("0.1", "128", "0.0001") unless the magnitude is
// below 1e-4 or needs more integer digits than the type's round-trip precision, then
// "1E-05" / "3.4028235E+38" form. Infinities are "INF" / "-INF", NaN is "NaN", negative zero "-0".
std::string formatFloat(float value);
std::string formatDouble(double value);

// Readers take XML Schema forms surrounded by optional XML whitespace. A text that is not a
// number of the type, or whose value does not fit it, gives nothing.
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);
std::optional<int> parseInt(std::string_view text);
std::optional<std::int64_t> parseInt64(std::string_view text);
// "true" / "false", and the schema's "1" / "0".
std::optional<bool> parseBool(std::string_view text);

// The text with the XML whitespace (space, tab, CR, LF) at both ends removed.
std::string_view trimXmlSpace(std::string_view text);

}  // namespace dojo::platform::xml
