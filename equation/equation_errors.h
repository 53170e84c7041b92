// The numbered errors that leave clsEquation. Every one carries the source
// "clsEquation", whatever raised the failure underneath.
#pragma once
#include "runtime/error.h"

namespace vesk::equation {

inline constexpr int32_t UnbalancedParenthesis = 1100;
inline constexpr int32_t UndefinedFunction = 1101;
inline constexpr int32_t UndefinedVariable = 1102;
inline constexpr int32_t InvalidEquation = 1103;
inline constexpr int32_t InvalidArguments = 1104;

inline constexpr char16_t ErrorSource[] = u"clsEquation";

Error unbalancedParenthesis();
Error invalidEquation();
Error undefinedFunction(TextView token);   // token ends in "(": 'foo()'
Error invalidArguments(TextView token);
Error undefinedVariable(TextView name);

// Turns any failure inside a solve into the error its caller receives:
// 6, 11 and 1100 to 1105 keep their number and description, 5 becomes 1102
// while a variable is being looked up and stays 5 otherwise, and everything
// else is 1103.
Error mapFailure(const Error& failure, bool lookingUpVariable, TextView name);

}  // namespace vesk::equation
