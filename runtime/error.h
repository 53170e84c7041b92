// The system's one error type: a number and a description (and the source
// that raised it). Thrown where an operation fails; turned into an HRESULT
// with error info only at the COM edge.
#pragma once
#include <cstdint>
#include <exception>
#include "text.h"

namespace vesk {

class Error : public std::exception {
 public:
  Error(int32_t number, Text description, Text source = u"vesk")
      : number_(number), description_(std::move(description)), source_(std::move(source)) {}
  int32_t number() const { return number_; }
  const Text& description() const { return description_; }
  const Text& source() const { return source_; }
  const char* what() const noexcept override;

 private:
  int32_t number_;
  Text description_;
  Text source_;
  mutable std::string what_;
};

// The run-time's standard errors keep their numbers and descriptions.
namespace errors {
constexpr int32_t InvalidArgument = 5;
constexpr int32_t Overflow = 6;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t DivisionByZero = 11;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t OutOfStack = 28;
constexpr int32_t ObjectNotSet = 91;
constexpr int32_t CantCreateObject = 429;
constexpr int32_t NotImplemented = 445;  // "Object doesn't support this action"
}  // namespace errors

// Description of a standard error number ("Overflow" for 6, ...); a generic
// text for numbers the run-time does not know.
Text standardDescription(int32_t number);
// A standard error, raised by `source`.
Error standardError(int32_t number, Text source = u"vesk");

}  // namespace vesk
