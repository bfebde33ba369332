#pragma once
// How failures are reported, in three shapes:
// - bad outside data (scene files, settings, preferences, saves, catalogues, bundle lists)
//   throws DataError where it is read, its text naming the place: file, object, field or byte;
// - a file or network operation returns a Result: its value, or one line saying what failed;
// - a caller that breaks a precondition of an API is a bug, and an assert stops it.

#include <cassert>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

namespace tales {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // The same problem seen from the place that holds it, joined as JoinPlace does.
  DataError Within(std::string_view place) const;
};

// A place followed by what lies inside it: nested places follow directly ("[2]" and ".name" give
// "[2].name"), anything else after ": " (".name" and "expected a text": ".name: expected a text").
std::string JoinPlace(std::string_view place, std::string_view inside);

// Why an operation failed.
struct Failure {
  std::string error;       // one line, naming the file or address
  std::error_code code{};  // the system's reason, when one was given
};

// "WHAT: " and the system's text for the errno ERROR ("No space left on device"), which is kept
// as the code.
Failure SystemFailure(const std::string& what, int error);

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Failure failure) : state_(std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Failure& failure() const {
    assert(!ok());
    return std::get<1>(state_);
  }
  const std::string& error() const { return failure().error; }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  const Failure& failure() const {
    assert(failed_);
    return failure_;
  }
  const std::string& error() const { return failure().error; }

 private:
  Failure failure_;
  bool failed_ = false;
};

}  // namespace tales
