// A value or an error text: what fallible engine services (files, resources, preferences)
// hand back instead of throwing, so callers can log the failure and go on. Beside the English
// text an error may carry its `Reason`, which the interface shows in the player's language.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "platform/helpers/Reason.h"

namespace dojo::platform {

struct Error {
  std::string message;
  Reason reason;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}
  static Result failure(std::string message) { return Result(Error{std::move(message)}); }

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  // Only call when ok().
  T& value() & { return std::get<T>(state_); }
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  T valueOr(T fallback) const { return ok() ? std::get<T>(state_) : std::move(fallback); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Empty when ok().
  const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<Error>(state_).message;
  }
  // Empty when ok() or when the failure names no known reason.
  const Reason& reason() const {
    static const Reason none;
    return ok() ? none : std::get<Error>(state_).reason;
  }
  // The failure as it stands, for passing it on with its reason (only when !ok()).
  const Error& failed() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

// The outcome of an operation without a value.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error error) : error_(std::move(error)), ok_(false) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_.message; }
  const Reason& reason() const { return error_.reason; }
  const Error& failed() const { return error_; }

 private:
  Error error_;
  bool ok_ = true;
};

}  // namespace dojo::platform
