/*
 * Turns an equation text into two parallel lists, tokens and priorities, and then into the order
 * in which a reduction visits them. scanEquation feeds the characters one at a time to a Scanner,
 * which collects letters and digits in `pending` and appends that text once something else ends
 * it. makeToken classifies each text on its way into the list. evaluationOrder needs the finished
 * priorities and the highest priority that the scan returned.
 */
#include "equation/scanner.h"

#include <algorithm>

#include "equation/functions.h"
#include "equation/number_text.h"
#include "runtime/error.h"

namespace vesk::equation {
namespace {

constexpr size_t MaxText = 32766;
// Needs a bound of its own, since an implied product adds a token: '2(' is two characters but
// three tokens.
constexpr size_t MaxTokens = 32767;
constexpr int32_t MaxPriority = 32767;
constexpr int32_t MinLevel = -32768;

// Operator ranks inside one bracket level.
constexpr int32_t AddRank = 1, RemainderRank = 2, ProductRank = 3, NegateRank = 4, PowerRank = 5,
                  NameRank = 6, BracketRank = 7;

// Only ASCII letters and "_" count; an accented letter reaches the default case of character() and
// is dropped.
bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
// The point counts as a digit, so '.5' is a number and '1.2.3' stays one text for readNumberText
// to judge.
bool isDigit(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.'; }

enum Item { NoItem = 0, NameItem = 1, NumberItem = 2 };

struct Scanner {
  std::vector<Token>& tokens;
  std::vector<int16_t>& priorities;
  int32_t level = 0;
  Text pending;
  Item item = NoItem;
  // True after a name, a number or ")". In '2*-x' it is false at the "-", which therefore becomes
  // "~".
  bool afterOperand = false;
  int32_t maxPriority = BracketRank;

  Scanner(std::vector<Token>& t, std::vector<int16_t>& p) : tokens(t), priorities(p) {}

  void append(Text text, int32_t priority) {
    if (tokens.size() >= MaxTokens) throw standardError(errors::Overflow);
    tokens.push_back(makeToken(std::move(text)));
    priorities.push_back(static_cast<int16_t>(priority));
  }
  // A number gets priority 0, which keeps it out of the evaluation order.
  void appendPending() { append(pending, item == NameItem ? level + NameRank : 0); }
  // Leaves `item` set, so the callers reset it themselves; otherwise the next letter would extend
  // the emptied text.
  void flush() {
    if (item != NoItem) appendPending();
    pending.clear();
  }
  void operatorChar(char16_t c, int32_t rank) {
    flush();
    append(Text(1, c), level + rank);
    item = NoItem;
    afterOperand = false;
  }

  void letter(char16_t c) {
    // This also rules out exponent notation: '2e3' becomes 2, * and the name e3, with priorities
    // 0, 3 and 6 outside brackets.
    if (item == NumberItem) {  // '2x' is 2*x
      appendPending();
      append(u"*", level + ProductRank);
      item = NoItem;
    }
    if (item == NoItem) {
      pending.assign(1, c);
      item = NameItem;
    } else {
      pending += c;
    }
    afterOperand = true;
  }

  void digit(char16_t c) {
    if (item == NoItem) {
      pending.assign(1, c);
      item = NumberItem;
    } else {
      pending += c;  // extends a name as well as a number: 'x2'
    }
    afterOperand = true;
  }

  void open() {
    // Inside the new bracket priorities reach level + 14, which must fit 16 bits: at level 32753
    // that is exactly 32767, and one level deeper is refused.
    if (level + 2 * BracketRank > MaxPriority) throw standardError(errors::Overflow);
    if (item == NameItem) {
      append(pending + u"(", level + BracketRank);
    } else {
      if (item == NumberItem) {  // '2(3)' is 2*(3)
        append(pending, 0);
        append(u"*", level + ProductRank);
      }
      append(u"(", level + BracketRank);
    }
    pending.clear();
    level += BracketRank;
    item = NoItem;
    maxPriority = std::max(maxPriority, level + BracketRank);
    afterOperand = false;
  }

  void close() {
    if (level - BracketRank < MinLevel) throw standardError(errors::Overflow);
    flush();
    // Takes the level before it is lowered, so a ")" has the same priority as its "(", 7 for an
    // outermost pair. After a surplus ")" the level is negative, and operators there get
    // priorities below 1.
    append(u")", level);
    level -= BracketRank;
    item = NoItem;
    afterOperand = true;
  }

  void plus() {
    if (afterOperand) {
      flush();
      append(u"+", level + AddRank);
    }  // a "+" in unary position is dropped
    item = NoItem;
    afterOperand = false;
  }

  // The unary sign ranks between "*" and "^": in '-2^2' the "~" has 4 and the "^" 5, so the power
  // comes first.
  void minus() {
    flush();
    if (afterOperand)
      append(u"-", level + AddRank);
    else
      append(u"~", level + NegateRank);
    item = NoItem;
    afterOperand = false;
  }

  void separator() {
    flush();
    append(Text(), 0);
    item = NoItem;
    afterOperand = false;
  }

  void character(char16_t c) {
    if (isLetter(c)) return letter(c);
    if (isDigit(c)) return digit(c);
    switch (c) {
      case u'(': return open();
      case u')': return close();
      case u'*': case u'/': case u'\\': return operatorChar(c, ProductRank);
      case u'+': return plus();
      case u'-': return minus();
      case u'^': return operatorChar(c, PowerRank);
      case u'%': return operatorChar(c, RemainderRank);
      case u',': return separator();
      default: return;  // skipped: 'x = 5' is the name 'x5', '1 2' the number '12'
    }
  }
};

}  // namespace

Token makeToken(Text text) {
  Token t;
  if (text.empty()) return t;
  if (text.size() == 1) {
    static constexpr struct { char16_t c; TokenKind kind; } Singles[] = {
        {u'(', TokenKind::Open},      {u')', TokenKind::Close},    {u'~', TokenKind::Negate},
        {u'+', TokenKind::Add},       {u'-', TokenKind::Subtract}, {u'*', TokenKind::Multiply},
        {u'/', TokenKind::Divide},    {u'\\', TokenKind::IntDivide}, {u'%', TokenKind::Remainder},
        {u'^', TokenKind::Power}};
    for (auto& s : Singles)
      if (text[0] == s.c) {
        t.kind = s.kind;
        t.text = std::move(text);
        return t;
      }
  }
  // A bare "(" has already returned above, so this is a name with its bracket, such as 'sin('.
  if (text.back() == u'(') {
    t.kind = TokenKind::Function;
    t.function = functionRow(text);
  } else if (isDigit(text[0])) {
    t.kind = TokenKind::Number;
    t.read = readNumberText(text, t.value);
  } else {
    t.kind = TokenKind::Name;
    if (text == u"pi") t.fixed = FixedName::Pi;
    else if (text == u"e") t.fixed = FixedName::E;
    else if (text == u"rnd") t.fixed = FixedName::Rnd;
  }
  t.text = std::move(text);
  return t;
}

ScanResult scanEquation(TextView text, std::vector<Token>& tokens, std::vector<int16_t>& priorities) {
  if (text.size() > MaxText) throw standardError(errors::Overflow);
  Scanner s(tokens, priorities);
  for (char16_t c : text) s.character(c);
  // No character follows to end the last item, so it is appended here.
  if (!s.pending.empty()) s.appendPending();
  return {s.level, static_cast<int16_t>(s.maxPriority)};
}

std::vector<int16_t> evaluationOrder(const std::vector<int16_t>& priorities, int16_t maxPriority) {
  std::vector<int16_t> order;
  for (size_t i = 0; i < priorities.size(); ++i)
    if (priorities[i] >= 1 && priorities[i] <= maxPriority) order.push_back(static_cast<int16_t>(i + 1));
  // '2*(3+x)' has the priorities 0, 3, 7, 0, 8, 13, 7, which gives the order 6, 5, 3, 7, 2.
  // Stability keeps "(" ahead of its ")".
  std::stable_sort(order.begin(), order.end(),
                   [&](int16_t a, int16_t b) { return priorities[a - 1] > priorities[b - 1]; });
  return order;
}

}  // namespace vesk::equation
