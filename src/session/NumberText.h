// Numbers as the results show and log them: the shortest text that reads back to the same
// float ("1.5", "128", "90.25").
#pragma once

#include <string>

namespace dojo::session {

std::string numberText(float value);

}  // namespace dojo::session
