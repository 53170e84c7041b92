/*
 * Checks how equation::mapFailure turns a raw error into the reported one: its number, description
 * and source.
 */
#include <gtest/gtest.h>

#include "equation/equation_errors.h"

using namespace vesk;

// Every failure inside a solve leaves as one numbered error from "clsEquation".
TEST(ErrorMapping, NumbersDescriptionsAndSource) {
  // In these rows 6, 11, 1100 and 1105 pass through with their text, while 1099 and 1106, just
  // outside the numbers 1100 to 1105, become 1103 as 7 and 13 do. The outcome for 5 depends on
  // lookingUp: during a variable lookup it becomes 1102 with the name appended, otherwise it stays
  // 5.
  struct Row {
    int in;
    const char16_t* description;
    bool lookingUp;
    int out;
    const char16_t* outDescription;
  } rows[] = {
      {6, u"Overflow", false, 6, u"Overflow"},
      {11, u"Division by zero", true, 11, u"Division by zero"},
      {1100, u"Unbalanced parenthesis", false, 1100, u"Unbalanced parenthesis"},
      {1105, u"kept", false, 1105, u"kept"},
      {5, u"Invalid procedure call or argument", false, 5, u"Invalid procedure call or argument"},
      {5, u"Invalid procedure call or argument", true, 1102, u"Undefined Variable: rate"},
      {7, u"Out of memory", false, 1103, u"Invalid Equation"},
      {13, u"Type mismatch", true, 1103, u"Invalid Equation"},
      {1099, u"", false, 1103, u"Invalid Equation"},
      {1106, u"", false, 1103, u"Invalid Equation"},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.in);
    Error e = equation::mapFailure(Error(r.in, r.description, u"vesk"), r.lookingUp, u"rate");
    EXPECT_EQ(e.number(), r.out);
    EXPECT_EQ(e.description(), r.outDescription);
    EXPECT_EQ(e.source(), u"clsEquation");
  }
}
