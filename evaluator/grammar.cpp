// The recursive split parser: each level cuts its text at its own operators
// where the bracket depth is 0 and evaluates the pieces left to right. It
// evaluates while it parses; a problem is recorded in ErrorCode and the value
// computed so far goes on.
//
//   sum     = term { ("+" | "-") term }
//   term    = factor { ("*" | "/") factor }
//   factor  = [ "-" | "+" | "*" | "/" ] operand [ "^" operand ]
//   operand = "(" sum ")" | number | name "(" sum ")"
//   number  = digit { digit | "," }        (at most one ",")
#include <charconv>
#include <exception>
#include <limits>
#include <string>

#include "evaluator/evaluator.h"
#include "runtime/real.h"
#include "runtime/numerics.h"

namespace vesk {

namespace {
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Correctly rounded and independent of the locale and of the C run-time.
// Digit texts beyond the double range are infinite, those below it are 0.
double DecimalValue(const std::string& digits) {
  double value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    size_t first = digits.find_first_not_of('0');
    bool atLeastOne = first != std::string::npos && digits[first] != '.';
    return atLeastOne ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

// Counts the sum levels under way for the nesting bound.
struct NestingLevel {
  int& depth;
  explicit NestingLevel(int& d) : depth(++d) {}
  ~NestingLevel() { --depth; }
};
}  // namespace

// sum = term { ("+" | "-") term }; the whole text is cut before any term runs,
// so a ")" that closes nothing skips every term.
double Evaluator::EvaluateSum(TextView text) {
  NestingLevel level(Nesting);
  double sum = 0;
  for (TextView term : SplitAtOperators(text, u'+', u'-')) sum = Rounded(sum + EvaluateTerm(term));
  return sum;
}

// Every piece after the first begins with the operator it was cut at.
std::vector<TextView> Evaluator::SplitAtOperators(TextView text, char16_t op1, char16_t op2) {
  std::vector<TextView> pieces;
  TextView rest = text;
  for (int p; (p = FindOperator(rest, op1, op2, 1)) != 0;) {
    pieces.push_back(rest.substr(0, p - 1));
    rest.remove_prefix(p - 1);
  }
  pieces.push_back(rest);
  return pieces;
}

// Position (from 1) of the first operator at depth 0 after the first
// character, or 0. A ")" that closes nothing sets code 8 and ends the search.
int Evaluator::FindOperator(TextView text, char16_t op1, char16_t op2, int start) {
  int depth = 0;
  for (int i = start; i <= static_cast<int>(text.size()); ++i) {
    char16_t c = text[i - 1];
    if (c == op1 || c == op2) {
      if (depth == 0 && i > 1) return i;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')' && --depth < 0) {
      ErrorCode = 8;
      return 0;
    }
  }
  return 0;
}

// term = factor { ("*" | "/") factor }: the accumulator starts at 0 and each
// factor's operator applies its value ("*3" alone is 0 * 3).
double Evaluator::EvaluateTerm(TextView text) {
  if (ErrorCode != 0) return 0;
  if (Nesting > MaxNesting + 1) {  // the whole text is level 1
    ErrorCode = 16;
    return 0;
  }
  try {
    double accumulator = 0;
    char16_t op = 0;
    for (TextView factor : SplitAtOperators(text, u'*', u'/')) {
      double v = EvaluateFactor(factor, op);
      if (op == u'+') accumulator = Rounded(accumulator + v);
      else if (op == u'*') accumulator = Rounded(accumulator * v);
      else if (op == u'/') accumulator = Rounded(accumulator / v);
    }
    return accumulator;
  } catch (const std::exception&) {  // a run-time failure no inner guard took
    ErrorCode = 16;
    return 0;
  }
}

// factor = [ "-" | "+" | "*" | "/" ] operand [ "^" operand ]. "^" binds
// tighter than the sign; the exponent is read whatever character precedes it.
double Evaluator::EvaluateFactor(TextView text, char16_t& op) {
  if (ErrorCode != 0) return 0;
  op = u'+';
  bool negate = false;
  TextView rest = text;
  if (!rest.empty()) {
    char16_t c = rest.front();
    if (c == u'-') {
      negate = true;
      rest.remove_prefix(1);
    } else if (c == u'+' || c == u'*' || c == u'/') {
      op = c;
      rest.remove_prefix(1);
    }
  }
  double base = EvaluateOperand(rest);
  double v = 0;
  if (rest.empty()) {
    v = base;
  } else {
    char16_t opChar = rest.front();
    rest.remove_prefix(1);
    double exponent = EvaluateOperand(rest);
    if (opChar == u'^') {
      try {
        v = Rounded(power(base, exponent));
      } catch (const std::exception&) {
        ErrorCode = 16;
        return 0;
      }
    } else {
      ErrorCode = 4;
    }
  }
  if (!rest.empty()) ErrorCode = 2;
  return negate ? -v : v;
}

// operand = "(" sum ")" | number | name "(" sum ")", chosen by the first
// character; anything that is neither bracket nor digit is read as a call.
double Evaluator::EvaluateOperand(TextView& rest) {
  if (!rest.empty() && rest.front() == u'(') return EvaluateSum(ExtractBracket(rest));
  if (!rest.empty() && IsDigit(rest.front())) return ParseNumber(rest);
  TextView argument;
  TextView name = SplitFunctionCall(rest, argument);
  return EvaluateFunction(name, argument);
}

// number = digit { digit | "," }: no sign, no exponent, no grouping. A second
// "," sets code 1 and ends the number, leaving that "," in the text.
double Evaluator::ParseNumber(TextView& rest) {
  std::string digits;
  bool commaSeen = false;
  for (char16_t c : rest) {
    if (IsDigit(c)) {
      digits += static_cast<char>(c);
    } else if (c == u',') {
      if (commaSeen) {
        ErrorCode = 1;
        break;
      }
      digits += '.';
      commaSeen = true;
    } else {
      break;
    }
  }
  rest.remove_prefix(digits.size());
  return DecimalValue(digits);
}

// Takes "(...)" off the front of the text and returns what it encloses. A "("
// without its ")" sets code 8, returns nothing and leaves the text alone.
TextView Evaluator::ExtractBracket(TextView& rest) {
  int depth = 1;
  for (size_t i = 1; i < rest.size(); ++i) {
    if (rest[i] == u'(') {
      ++depth;
    } else if (rest[i] == u')' && --depth == 0) {
      TextView inside = rest.substr(1, i - 1);
      rest.remove_prefix(i + 1);
      return inside;
    }
  }
  ErrorCode = 8;
  return {};
}

// The name is whatever stands before the first "("; no "(" at all is code 2.
TextView Evaluator::SplitFunctionCall(TextView& rest, TextView& argument) {
  size_t open = rest.find(u'(');
  if (open == TextView::npos) {
    ErrorCode = 2;
    return {};
  }
  TextView name = rest.substr(0, open);
  rest.remove_prefix(open);
  argument = ExtractBracket(rest);
  return name;
}

}  // namespace vesk
