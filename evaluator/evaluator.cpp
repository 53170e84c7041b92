// The evaluator's object: normalised expression, value, code and the boxes.
#include "evaluator/evaluator.h"

#include <algorithm>
#include <exception>

#include "evaluator/brackets.h"
#include "evaluator/piece_stack.h"
#include "evaluator/result_text.h"
#include "runtime/error.h"

namespace vesk {

namespace {
class SilentSink : public MessageSink {
 public:
  void Show(const Text&, const Text&, MessageIcon) override {}
};
SilentSink silentSink;
MessageSink* installedSink = &silentSink;

const char16_t* errorMessage(int32_t code) {
  switch (code) {
    case 1: return u"Error: Wrong decimal separator placement!";
    case 2: return u"Error: Wrong syntax!";
    case 4: return u"Error: Wrong sign or bracket placement!";
    case 8: return u"Error: Wrong bracket placement!";
    default: return nullptr;  // run-time failures (16) show no box
  }
}
}  // namespace

MessageSink& defaultMessageSink() { return *installedSink; }
void setDefaultMessageSink(MessageSink* sink) { installedSink = sink ? sink : &silentSink; }

void Evaluator::Expression(Text NewExpr) {
  ExpressionText = ReplaceText(upper(StripSpaces(std::move(NewExpr))), u".", u",");
}

Text Evaluator::Expression() const { return ExpressionText; }

int32_t Evaluator::Error() const { return ErrorCode; }

bool Evaluator::Assigned() const { return AssignedFlag; }

double Evaluator::Result() {
  ErrorCode = 0;
  Nesting = 0;
  PieceStack pieces;
  pieces_ = &pieces;
  struct Done {
    Evaluator& e;
    ~Done() {
      e.pieces_ = nullptr;
      e.brackets_ = nullptr;
    }
  } done{*this};
  double value = 0;
  if (ExpressionText.size() > MaxTextLength) {
    ErrorCode = 16;  // outside the evaluator's domain
  } else {
    try {
      Brackets brackets(ExpressionText);
      brackets_ = &brackets;
      value = EvaluateSum(ExpressionText);
    } catch (const std::exception&) {  // no memory for the top level's pieces
      ErrorCode = 16;
      value = 0;
    }
  }
  LastValue = value;
  AssignedFlag = ErrorCode == 0;
  return value;
}

double Evaluator::Evaluate(Text Expressn, bool Silent) {
  Expression(std::move(Expressn));
  Result();
  if (!Silent) {
    MessageSink& sink = Sink ? *Sink : defaultMessageSink();
    if (ErrorCode == 0) {
      sink.Show(u"Result: " + ResultText(LastValue), u"Eval Result", MessageIcon::Exclamation);
    } else if (const char16_t* message = errorMessage(ErrorCode)) {
      sink.Show(message, u"Eval Error", MessageIcon::Critical);
    }
  }
  return LastValue;
}

// Each search starts again at the first character. Nothing before the first
// occurrence can take part in a later one, except the last |StrToReplace|-1
// characters, so the text is built in one pass: characters move to `out` one
// by one, and a match at the end of `out` is swapped for the insertion, which
// is then scanned again in front of what is left.
Text Evaluator::ReplaceText(Text SourceText, Text StrToReplace, Text StrToInsert) {
  const size_t m = StrToReplace.size();
  if (m == 0) return SourceText;
  if (m == 1 && StrToInsert.size() <= 1) {
    // One character for at most one: nothing a replacement writes can take
    // part in another, and the text never grows, so one pass in place does.
    const char16_t from = StrToReplace[0];
    if (StrToInsert.empty())
      std::erase(SourceText, from);
    else if (StrToInsert[0] != from)
      std::replace(SourceText.begin(), SourceText.end(), from, StrToInsert[0]);
    return SourceText;
  }
  if (StrToInsert.find(StrToReplace) != Text::npos) {
    // Searching again from the start would never end: replace each
    // occurrence of the source once.
    Text out;
    size_t from = 0;
    for (size_t at; (at = SourceText.find(StrToReplace, from)) != Text::npos; from = at + m)
      out.append(SourceText, from, at - from).append(StrToInsert);
    return out.append(SourceText, from);
  }
  const size_t limit = std::max(SourceText.size(), LongestText);
  Text out;
  out.reserve(SourceText.size());
  Text pending(SourceText.rbegin(), SourceText.rend());  // still to scan, last first
  while (!pending.empty()) {
    out.push_back(pending.back());
    pending.pop_back();
    if (out.size() >= m && out.compare(out.size() - m, m, StrToReplace) == 0) {
      out.resize(out.size() - m);
      pending.append(StrToInsert.rbegin(), StrToInsert.rend());
      // Some replacements make the text grow without end ('ab' by 'bbaa' in
      // 'aab'); a text this long is taken for one of them.
      if (out.size() + pending.size() > limit) throw standardError(errors::Overflow);
    }
  }
  return out;
}

Text Evaluator::StripSpaces(Text text) { return ReplaceText(std::move(text), u" ", u""); }

}  // namespace vesk
