/*
 * Drives one Evaluator through its public calls and checks the state it leaves behind. The state
 * tests follow stored text, value, code and Assigned across a sequence of calls, where only
 * reading Result changes the code. The replacement test checks the restarting search and where it
 * gives up. The box tests pass a recording sink to the evaluator, or install it as the default,
 * and compare what Evaluate showed with the expected boxes.
 */
#include <string>
#include <vector>

#include "evaluation_cases.h"
#include "runtime/error.h"

namespace {
using vesk::Evaluator;
using vesk::MessageIcon;
using vesk::Text;

// The defaulted equality lets whole vectors be compared, so a test fails on a wrong text, title or
// icon and also on a missing, extra or reordered box.
struct Box {
  Text text, title;
  MessageIcon icon;
  bool operator==(const Box&) const = default;
};

// Stores a copy of every box in the order shown. Tests declare it before the evaluator that uses
// it, so it is destroyed after it.
class RecordingSink : public vesk::MessageSink {
 public:
  void Show(const Text& text, const Text& title, MessageIcon icon) override {
    boxes.push_back({text, title, icon});
  }
  std::vector<Box> boxes;
};

TEST(EvaluatorState, NewObject) {
  Evaluator evaluator;
  EXPECT_FALSE(evaluator.Assigned());
  EXPECT_EQ(evaluator.Error(), 0);
  EXPECT_EQ(evaluator.Expression(), u"");
  // An empty text yields the value 0 with code 2. The code was still 0 just before, so it comes
  // from this read and not from construction.
  EXPECT_EQ(evaluator.Result(), 0);
  EXPECT_EQ(evaluator.Error(), 2);
  EXPECT_FALSE(evaluator.Assigned());
}

TEST(EvaluatorState, Normalisation) {
  const struct { const char16_t* set; const char16_t* stored; } cases[] = {
      {u" 1 . 5 + 1,5 ", u"1,5+1,5"},
      {u"sin (0.5)", u"SIN(0,5)"},
      {u"a\tb\u00A0c", u"A\tB\u00A0C"},  // only U+0020 is a blank
      {u"\u00e9t\u00e9...", u"\u00c9T\u00c9,,,"},
      // every script's simple upper-casing, one character to one character
      {u"\u03c9(\u0447)+\u0153\u00ff\u0131\u017f\u00df", u"\u03a9(\u0427)+\u0152\u0178IS\u00df"},
  };
  for (const auto& c : cases) {
    // A new object for each row keeps one row's text from hiding a failure in the next.
    Evaluator evaluator;
    evaluator.Expression(c.set);
    EXPECT_EQ(evaluator.Expression(), c.stored);
  }
  Evaluator evaluator;
  evaluator.Expression(u" 1 . 5 + 1,5 ");
  EXPECT_EQ(evaluator.Result(), 3);
  EXPECT_EQ(evaluator.Error(), 0);
  EXPECT_TRUE(evaluator.Assigned());
}

TEST(EvaluatorState, SettingTheExpressionEvaluatesNothing) {
  Evaluator evaluator;
  evaluator.Expression(u"2E5");
  EXPECT_EQ(evaluator.Result(), 0);
  EXPECT_EQ(evaluator.Error(), 4);
  evaluator.Expression(u"1+1");
  // The code and Assigned still describe "2E5", the last text evaluated; the new text counts only
  // once Result is read.
  EXPECT_EQ(evaluator.Error(), 4);
  EXPECT_FALSE(evaluator.Assigned());
  EXPECT_EQ(evaluator.Result(), 2);
  EXPECT_EQ(evaluator.Error(), 0);
  EXPECT_TRUE(evaluator.Assigned());
  evaluator.Expression(u"2+");  // a failed evaluation clears Assigned again
  EXPECT_TRUE(evaluator.Assigned());
  EXPECT_EQ(evaluator.Result(), 2);
  EXPECT_FALSE(evaluator.Assigned());
  EXPECT_EQ(evaluator.Result(), 2);  // every read evaluates anew, with the same outcome
  EXPECT_EQ(evaluator.Error(), 2);
}

// The search restarts at the front after each replacement, so a replacement can form a new match:
// "aab" becomes "ab" and then "b". If the inserted text itself holds the search text, that would
// never end, so such a call replaces each original occurrence once.
TEST(EvaluatorState, ReplaceText) {
  Evaluator evaluator;
  const struct { const char16_t *source, *find, *insert, *result; } cases[] = {
      {u"a.b.c", u".", u",", u"a,b,c"},
      {u"x  y", u" ", u"", u"xy"},
      {u"aab", u"ab", u"b", u"b"},        // each search starts again at the first character
      {u"abcabc", u"ca", u"", u"abbc"},
      {u"abc", u"", u"x", u"abc"},        // nothing to search for
      {u"aXa", u"a", u"a", u"aXa"},       // replacement equal to the search text
      {u"aXa", u"a", u"[a]", u"[a]X[a]"}, // ... or holding it: each occurrence once
      {u"ABC", u"b", u"x", u"ABC"},       // exact case
  };
  for (const auto& c : cases)
    EXPECT_EQ(evaluator.ReplaceText(c.source, c.find, c.insert), c.result) << vesk::toUtf8(c.source);
  // A replacement that ends returns its whole result, however long; only one
  // whose text keeps growing is refused.
  auto repeated = [](const char16_t* piece, size_t times) {
    vesk::Text text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
  };
  // The text grows from 32,000 to 48,000 characters, and no "xyz" can form a new "ab".
  EXPECT_EQ(evaluator.ReplaceText(repeated(u"ab", 16000), u"ab", u"xyz"), repeated(u"xyz", 16000));
  EXPECT_EQ(evaluator.ReplaceText(repeated(u"a", 30000), u"a", u"aa"), repeated(u"a", 60000));
  // 'aaaaaaaaaaaaaaab' with 'ab' by 'bba' ends after doubling the b fifteen times.
  EXPECT_EQ(evaluator.ReplaceText(repeated(u"a", 15) + u"b", u"ab", u"bba"),
            repeated(u"b", 32768) + repeated(u"a", 15));
  try {
    // This one never settles: "aab" becomes "abbaa", then "bbaabaa", which holds "aab" again
    // behind a longer start. The call must therefore end with an error instead of a result.
    evaluator.ReplaceText(u"aab", u"ab", u"bbaa");
    FAIL();
  } catch (const vesk::Error& e) {
    EXPECT_EQ(e.number(), 6);
  }
}

TEST(EvaluatorBoxes, ValueOrErrorMessage) {
  // The returned value and the box are checked separately, since they can differ. The sum 0.1+0.2
  // is returned with its full double precision but shown as 0.3, and "2+" returns 2 while its box
  // reports an error.
  const struct { const char16_t* text; bool silent; double value; std::vector<Box> boxes; } cases[] = {
      {u"2^10", false, 1024, {{u"Result: 1024", u"Eval Result", MessageIcon::Exclamation}}},
      {u"0.1+0.2", false, 0.1 + 0.2, {{u"Result: 0.3", u"Eval Result", MessageIcon::Exclamation}}},
      {u"1/3", false, 1.0 / 3, {{u"Result: 0.333333333333333", u"Eval Result", MessageIcon::Exclamation}}},
      {u"-10^20", false, -1e20, {{u"Result: -1E+20", u"Eval Result", MessageIcon::Exclamation}}},
      {u"1/100000", false, 1e-5, {{u"Result: 1E-05", u"Eval Result", MessageIcon::Exclamation}}},
      {u"1/0", false, INFINITY, {{u"Result: INF", u"Eval Result", MessageIcon::Exclamation}}},
      {u"0/0", false, NAN, {{u"Result: NAN", u"Eval Result", MessageIcon::Exclamation}}},
      {u"2+", true, 2, {}},
      {u"2+", false, 2, {{u"Error: Wrong syntax!", u"Eval Error", MessageIcon::Critical}}},
      {u"1+2)", false, 0, {{u"Error: Wrong bracket placement!", u"Eval Error", MessageIcon::Critical}}},
      {u"2E5", false, 0, {{u"Error: Wrong sign or bracket placement!", u"Eval Error", MessageIcon::Critical}}},
      {u"(-8)^(1/3)", false, 0, {}},  // run-time failures show no box
      {u"2^10", true, 1024, {}},
  };
  for (const auto& c : cases) {
    // A new sink for each row, so the comparison sees only the boxes of this call.
    RecordingSink sink;
    Evaluator evaluator(sink);
    EXPECT_TRUE(SameValue(evaluator.Evaluate(c.text, c.silent), c.value)) << vesk::toUtf8(c.text);
    EXPECT_EQ(sink.boxes, c.boxes) << vesk::toUtf8(c.text);
  }
}

TEST(EvaluatorBoxes, DefaultSinkIsTheInstalledOne) {
  RecordingSink sink;
  vesk::setDefaultMessageSink(&sink);
  Evaluator evaluator;
  evaluator.Evaluate(u"1+1", false);
  // The installed pointer is withdrawn while the sink still exists. The same evaluator then adds
  // no second box, which shows that it follows the current default and does not hold on to the one
  // in force when it was built.
  vesk::setDefaultMessageSink(nullptr);
  evaluator.Evaluate(u"1+1", false);  // the silent sink again
  // This has to be an assertion that stops the test, because the next line indexes the first box.
  ASSERT_EQ(sink.boxes.size(), 1u);
  EXPECT_EQ(sink.boxes[0].text, u"Result: 2");
}

}  // namespace
