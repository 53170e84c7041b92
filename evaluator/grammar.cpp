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
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

#include "evaluator/brackets.h"
#include "evaluator/evaluator.h"
#include "evaluator/piece_stack.h"
#include "runtime/nesting.h"
#include "runtime/numerics.h"

namespace vesk {

namespace {
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Correctly rounded and independent of the locale and of the C run-time.
// Digit texts beyond the double range are infinite, those below it are 0.
double decimalValue(std::string_view digits) {
  double value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    size_t first = digits.find_first_not_of('0');
    bool atLeastOne = first != std::string_view::npos && digits[first] != '.';
    return atLeastOne ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

// Digits with at most one ",", short enough to be read without the heap.
inline bool isPlainNumber(TextView text) {
  if (text.empty() || !isDigit(text[0]) || text.size() > 64) return false;
  int commas = 0;
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == u',' ? ++commas > 1 : !isDigit(text[i])) return false;
  return true;
}

// A number text ("," for the point) read correctly rounded: as ASCII with "."
// on the stack, unless the number is long.
[[gnu::noinline]] double digitsValue(TextView number) {
  char local[64];
  std::string longer;
  char* ascii = local;
  if (number.size() > sizeof local) {
    longer.resize(number.size());
    ascii = longer.data();
  }
  for (size_t i = 0; i < number.size(); ++i) ascii[i] = number[i] == u',' ? '.' : static_cast<char>(number[i]);
  return decimalValue(std::string_view(ascii, number.size()));
}

}  // namespace

// sum = term { ("+" | "-") term }; the whole text is cut before any term runs,
// so a ")" that closes nothing skips every term.
double Evaluator::EvaluateSum(TextView text) {
  // A sum that is one number ("SIN(0,5)", "(2)") is that number: one term of
  // one factor adds it to 0 twice, which changes no digit number. Not when
  // the level would pass the nesting bound or a code is set (the term would
  // give 0), nor for a number too long to read in place.
  if (isPlainNumber(text) && ErrorCode == 0 && Nesting <= MaxNesting) {
    TextView rest = text;
    return ParseNumber(rest);
  }
  NestingLevel level(Nesting);  // the sum levels under way, for the nesting bound
  PieceStack::Level pieces(*pieces_);
  const size_t end = SplitAtOperators(text);
  double sum = 0;
  for (size_t i = pieces.base; i < end;) {
    const size_t factors = pieces_->count(i);
    sum += EvaluateTerm(i + 1, i + 1 + factors);
    i += 1 + factors;
  }
  return sum;
}

// One search at bracket depth 0 cuts the text into its terms at "+" and "-"
// and each term into its factors at "*" and "/", as cutting the text and then
// each term would: a term's depth-0 characters are the text's, so neither
// search sees anything the other does not. Every piece after the first of its
// kind begins with the operator it was cut at, and an operator that stands
// first in what is left is no cut. A ")" that closes nothing sets code 8 and
// ends the search (and then no term runs); a "(" that nothing closes hides the
// rest of the text. On the stack each term is a count of its factors followed
// by the factors; returns where the last ends.
size_t Evaluator::SplitAtOperators(TextView text) {
  const char16_t* s = text.data();
  const size_t n = text.size();
  size_t termStart = 0, factorStart = 0;
  size_t term = pieces_->size();
  pieces_->pushCount();
  auto cutFactor = [&](size_t at) {
    pieces_->push(TextView(s + factorStart, at - factorStart));
    factorStart = at;
  };
  auto endTerm = [&](size_t at) {
    cutFactor(at);
    pieces_->setCount(term, pieces_->size() - term - 1);
  };
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = s[i];
    if (c > u'/') continue;  // digits, letters and "," lie above every sign looked at
    if (c == u'+' || c == u'-') {
      if (i > termStart) {
        endTerm(i);
        term = pieces_->size();
        pieces_->pushCount();
        termStart = i;
      }
    } else if (c == u'*' || c == u'/') {
      if (i > factorStart) cutFactor(i);
    } else if (c == u'(') {
      const int32_t close = brackets_->closing(text, i);  // nothing inside counts
      if (close < 0) break;
      i = static_cast<size_t>(close);
    } else if (c == u')') {
      ErrorCode = 8;
      break;
    }
  }
  endTerm(n);
  return pieces_->size();
}

// term = factor { ("*" | "/") factor }: the accumulator starts at 0 and each
// factor's operator applies its value ("*3" alone is 0 * 3). The factors are
// the pieces from `first` to `end`.
double Evaluator::EvaluateTerm(size_t first, size_t end) {
  if (ErrorCode != 0) return 0;
  if (Nesting > MaxNesting + 1) {  // the whole text is level 1
    ErrorCode = 16;
    return 0;
  }
  try {
    double accumulator = 0;
    char16_t op = 0;
    for (size_t i = first; i < end; ++i) {
      double v = EvaluateFactor((*pieces_)[i], op);
      if (op == u'+') accumulator += v;
      else if (op == u'*') accumulator *= v;
      else if (op == u'/') accumulator /= v;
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
        v = power(base, exponent);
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
  if (!rest.empty() && isDigit(rest.front())) return ParseNumber(rest);
  TextView argument;
  TextView name = SplitFunctionCall(rest, argument);
  return EvaluateFunction(name, argument);
}

// number = digit { digit | "," }: no sign, no exponent, no grouping. A second
// "," sets code 1 and ends the number, leaving that "," in the text.
double Evaluator::ParseNumber(TextView& rest) {
  size_t count = 0;
  bool commaSeen = false;
  int64_t m = 0;  // the first 16 digits without the ","
  int digits = 0, fraction = 0;
  for (char16_t c : rest) {
    if (c == u',') {
      if (commaSeen) {
        ErrorCode = 1;
        break;
      }
      commaSeen = true;
    } else if (!isDigit(c)) {
      break;
    } else {
      if (digits < 16) m = m * 10 + (c - u'0');
      ++digits;
      if (commaSeen) ++fraction;
    }
    ++count;
  }
  const TextView number = rest.substr(0, count);
  rest.remove_prefix(count);
  // Up to 15 digits m with f of them after the ",": m / 10^f. When 5^f divides
  // m, that is (m / 5^f) / 2^f, a double without any rounding in every build
  // (the x87's wider registers included), as the correctly rounded reading gives.
  static constexpr int64_t FivePowers[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625,
                                           48828125, 244140625, 1220703125, 6103515625, 30517578125};
  if (digits <= 15 && m % FivePowers[fraction] == 0)
    return static_cast<double>(m / FivePowers[fraction]) / static_cast<double>(int64_t{1} << fraction);
  return digitsValue(number);
}

// Takes "(...)" off the front of the text and returns what it encloses. A "("
// without its ")" sets code 8, returns nothing and leaves the text alone.
TextView Evaluator::ExtractBracket(TextView& rest) {
  const int close = brackets_->closing(rest, 0);
  if (close > 0) {
    TextView inside = rest.substr(1, close - 1);
    rest.remove_prefix(close + 1);
    return inside;
  }
  ErrorCode = 8;
  return {};
}

// The name is whatever stands before the first "("; no "(" at all is code 2.
TextView Evaluator::SplitFunctionCall(TextView& rest, TextView& argument) {
  size_t open = 0;
  while (open < rest.size() && rest[open] != u'(') ++open;
  if (open == rest.size()) {
    ErrorCode = 2;
    return {};
  }
  TextView name = rest.substr(0, open);
  rest.remove_prefix(open);
  argument = ExtractBracket(rest);
  return name;
}

}  // namespace vesk
