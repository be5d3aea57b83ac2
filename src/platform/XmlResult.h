// The outcome of reading a record from XML: the record, or a message saying what was wrong and
// where, for the caller to log.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace dojo::platform {

template <class T>
class XmlResult {
 public:
  XmlResult(T value) : value_(std::move(value)) {}  // NOLINT: a read record converts implicitly
  static XmlResult failure(std::string message) { return XmlResult(std::move(message), 0); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  // Only on success (std::bad_optional_access otherwise, a caller's fault, never the input's).
  T& value() & { return value_.value(); }
  const T& value() const& { return value_.value(); }
  T&& value() && { return std::move(value_).value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Empty on success.
  const std::string& error() const { return error_; }

 private:
  XmlResult(std::string message, int) : error_(std::move(message)) {}

  std::optional<T> value_;
  std::string error_;
};

}  // namespace dojo::platform
