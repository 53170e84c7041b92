/*
 * Supplies the fixed descriptions of the standard error numbers and builds errors from them, so a
 * raiser needs to give only a number and, if it likes, a source.
 */
#include "error.h"

namespace vesk {

const char* Error::what() const noexcept {
  // Built on first use and cached, for example "(6) Overflow". The returned pointer lives no
  // longer than this Error.
  if (what_.empty()) what_ = "(" + std::to_string(number_) + ") " + toUtf8(description_);
  return what_.c_str();
}

Text standardDescription(int32_t number) {
  switch (number) {
    case errors::InvalidArgument: return u"Invalid procedure call or argument";
    case errors::Overflow: return u"Overflow";
    case errors::OutOfMemory: return u"Out of memory";
    case errors::DivisionByZero: return u"Division by zero";
    case errors::TypeMismatch: return u"Type mismatch";
    case errors::OutOfStack: return u"Out of stack space";
    case errors::ObjectNotSet: return u"Object variable or With block variable not set";
    case errors::CantCreateObject: return u"ActiveX component can't create object";
    case errors::NotImplemented: return u"Object doesn't support this action";
    default: return u"Application-defined or object-defined error";
  }
}

Error standardError(int32_t number, Text source) {
  return Error(number, standardDescription(number), std::move(source));
}

}  // namespace vesk
