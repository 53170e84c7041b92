// The arithmetic evaluator behind CServer.evalNum: one text of decimal
// numbers, "+ - * /", one "^" per factor, brackets and 43 named one-argument
// functions becomes a double and an error code. Portable: no Windows header.
//
// The host's use is: create, set Expression, read Result, release.
#pragma once
#include <cstdint>

#include "runtime/text.h"

namespace vesk {

// The seam for Evaluate's message boxes. The portable core only decides what
// to show; the product's host glue installs a sink that shows a real modal
// MessageBoxW (one OK button, the icon below) and dispatches window messages
// while it is up, so host work may re-enter during Show.
enum class MessageIcon { Exclamation, Critical };

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Show(const Text& text, const Text& title, MessageIcon icon) = 0;
};

// The sink of every Evaluator made without one of its own. Until the host
// installs its own (setDefaultMessageSink), it is a sink that shows nothing.
// nullptr puts the silent sink back. The sink must outlive its use.
MessageSink& defaultMessageSink();
void setDefaultMessageSink(MessageSink* sink);

class Evaluator {
 public:
  // Longest normalised text the evaluator works on: positions are 16-bit.
  // Result refuses a longer one as a run-time failure (code 16, value 0).
  static constexpr size_t MaxTextLength = 32767;
  // Brackets and function calls nested deeper than this are a run-time
  // failure (code 16) of the innermost term, never a stack overflow. At the
  // bound the recursion holds about 100 KB of stack in the product's build.
  static constexpr int MaxNesting = 200;

  Evaluator() = default;
  explicit Evaluator(MessageSink& sink) : Sink(&sink) {}

  // Stores the text without blanks (U+0020 only), upper-cased, with every
  // "." as ","; evaluates nothing and leaves Error, Result's value and
  // Assigned alone.
  void Expression(Text NewExpr);
  Text Expression() const;
  // The code of the last evaluation: 0, 1, 2, 4, 8 or 16 (never combined).
  int32_t Error() const;
  // Evaluates the stored text anew (nothing is cached) and returns its value,
  // also when the evaluation ended with a code.
  double Result();
  // True when the last Result ended with code 0; false before the first.
  bool Assigned() const;
  // Expression := Expressn, then Result; unless Silent, shows the value or the
  // error in a box (none for code 16). Returns the value whatever the code.
  double Evaluate(Text Expressn, bool Silent);
  // SourceText with every occurrence of StrToReplace replaced by StrToInsert,
  // each search starting again at the first character. An empty StrToReplace
  // changes nothing; when StrToInsert contains StrToReplace, each occurrence of
  // the source is replaced once, left to right. A replacement that ends
  // returns its whole result, however long. Only one that goes on growing the
  // text is refused, with Error 6 (Overflow), once the text passes
  // LongestText: whether such growth ever ends cannot be told in advance (a
  // shrinking or length-keeping replacement always ends).
  Text ReplaceText(Text SourceText, Text StrToReplace, Text StrToInsert);

 private:
  Text StripSpaces(Text text);
  double EvaluateSum(TextView text);
  // Pushes the terms and their factors onto `pieces_` and returns where they end.
  size_t SplitAtOperators(TextView text);
  double EvaluateTerm(size_t first, size_t end);
  double EvaluateFactor(TextView text, char16_t& op);
  double ParseNumber(TextView& rest);
  TextView ExtractBracket(TextView& rest);
  TextView SplitFunctionCall(TextView& rest, TextView& argument);
  double EvaluateFunction(TextView name, TextView argument);
  // A factor's base or exponent: bracket, number or function call.
  double EvaluateOperand(TextView& rest);

  bool AssignedFlag = false;
  Text ExpressionText;
  double LastValue = 0;
  int32_t ErrorCode = 0;

  // The pieces of every sum and term under way, each level's above those of
  // the level that called it. It lives on the stack of Result and takes the
  // heap only for texts of more than 1024 pieces under way at once.
  class PieceStack;
  PieceStack* pieces_ = nullptr;
  class Brackets;
  const Brackets* brackets_ = nullptr;  // of the text under evaluation

  MessageSink* Sink = nullptr;  // nullptr: the default sink at the time of the box
  int Nesting = 0;              // sum levels under way; the whole text is the first
};

}  // namespace vesk
