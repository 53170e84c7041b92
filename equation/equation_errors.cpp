/*
 * Builds the numbered errors of an equation and, in mapFailure, rewrites failures from elsewhere
 * so that callers meet a single source name.
 */
#include "equation/equation_errors.h"

namespace vesk::equation {

Error unbalancedParenthesis() { return Error(UnbalancedParenthesis, u"Unbalanced parenthesis", kSource); }
Error invalidEquation() { return Error(InvalidEquation, u"Invalid Equation", kSource); }

Error undefinedFunction(TextView token) {
  // The token brings its own opening bracket, so only the closing one is added: 'foo(' reads
  // 'foo()'.
  return Error(UndefinedFunction, u"Undefined Function: " + Text(token) + u")", kSource);
}

Error invalidArguments(TextView token) {
  return Error(InvalidArguments, u"Invalid arguments to function: " + Text(token) + u")", kSource);
}

Error undefinedVariable(TextView name) {
  return Error(UndefinedVariable, u"Undefined Variable: " + Text(name), kSource);
}

Error mapFailure(const Error& failure, bool lookingUpVariable, TextView name) {
  int32_t n = failure.number();
  if (n == errors::Overflow || n == errors::DivisionByZero || (n >= 1100 && n <= 1105))
    return Error(n, failure.description(), kSource);
  if (n == errors::InvalidArgument) {
    if (lookingUpVariable) return undefinedVariable(name);
    return Error(n, failure.description(), kSource);
  }
  // Any other number, such as 13, loses its own description here.
  return invalidEquation();
}

}  // namespace vesk::equation
