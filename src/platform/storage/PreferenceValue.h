// One stored preference as the file holds it: the storage class SQLite keeps for it (the
// untyped column keeps whichever class was bound, so a value may come back in a class its
// reader does not expect) and the value in that class.
#pragma once

#include <cstdint>
#include <string>

namespace dojo::platform {

struct PreferenceValue {
  enum class Type { Integer, Real, Text, Blob, Null };

  Type type = Type::Null;
  std::int64_t integer = 0;  // Integer
  double real = 0;           // Real
  std::string bytes;         // Text and Blob

  // For log lines: 1000, the real number 1000.0, the text "1000", a blob of 4 bytes, NULL.
  std::string describe() const;

  bool operator==(const PreferenceValue&) const = default;
};

}  // namespace dojo::platform
