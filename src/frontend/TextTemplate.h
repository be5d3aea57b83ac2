// Texts from scene data with "{name}" places that the code fills with values.
#pragma once

#include <string>
#include <string_view>

namespace dojo::frontend {

// Every "{name}" of the format replaced by its value.
std::string fillIn(std::string format, std::string_view name, const std::string& value);

}  // namespace dojo::frontend
