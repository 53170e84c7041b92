/*
 * Builds the errors of a solve, all stamped with one source, and folds failures raised underneath
 * into the same set of numbers.
 */
#include "equation/equation_errors.h"

namespace vesk::equation {

Error unbalancedParenthesis() { return Error(UnbalancedParenthesis, u"Unbalanced parenthesis", ErrorSource); }
Error invalidEquation() { return Error(InvalidEquation, u"Invalid Equation", ErrorSource); }

// The token brings its own opening bracket, so the added ")" closes it: "foo(" reads "Undefined
// Function: foo()".
Error undefinedFunction(TextView token) {
  return Error(UndefinedFunction, u"Undefined Function: " + Text(token) + u")", ErrorSource);
}

Error invalidArguments(TextView token) {
  return Error(InvalidArguments, u"Invalid arguments to function: " + Text(token) + u")", ErrorSource);
}

Error undefinedVariable(TextView name) {
  return Error(UndefinedVariable, u"Undefined Variable: " + Text(name), ErrorSource);
}

Error mapFailure(const Error& failure, bool lookingUpVariable, TextView name) {
  int32_t n = failure.number();
  if (n == errors::Overflow || n == errors::DivisionByZero || (n >= 1100 && n <= 1105))
    return Error(n, failure.description(), ErrorSource);
  if (n == errors::InvalidArgument) {
    // Only this branch uses the name: 5 raised during a lookup becomes 1102 with the name in its
    // text.
    if (lookingUpVariable) return undefinedVariable(name);
    return Error(n, failure.description(), ErrorSource);
  }
  return invalidEquation();
}

}  // namespace vesk::equation
