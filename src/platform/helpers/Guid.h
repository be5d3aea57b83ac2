// GUID text for ids that must be unique within a run (spawn ids, run ids): 36 characters,
// lower-case hexadecimal in groups 8-4-4-4-12, version-4 layout. Drawn from the shared
// random generator, so a seeded headless run makes the same ids every time.
#pragma once

#include <string>
#include <string_view>

namespace dojo::platform {

class Random;

std::string newGuid();
std::string newGuid(Random& random);

// True for text in exactly that form (any version, lower-case).
bool isGuidText(std::string_view text);

}  // namespace dojo::platform
