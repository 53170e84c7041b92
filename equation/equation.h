// clsEquation: an expression text with named variables and an angle mode.
// The text is tokenised once into priority-numbered tokens; every solve
// reduces a copy of them, so new variable values cost no new tokenising.
// Failures are raised as vesk::Error with the source "clsEquation".
#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "equation/tokens.h"
#include "runtime/text.h"

namespace vesk {

class clsEquation {
 public:
  clsEquation() { Initialize(); }

  // Angles in degrees (true) or radians (false). Only a change marks the
  // value stale.
  void Degrees(bool b);
  bool Degrees() const;

  void VarClear();

  // Every assignment, also of the same text, marks the tokens unparsed and
  // the value stale. The text is kept in lower case.
  void Equation(TextView e);
  const Text& Equation() const;

  // A name that is not defined is ignored.
  void VarRemove(TextView Name);

  // The value, solved first when something it depends on has changed; an
  // error of that solve passes unchanged and no value is returned.
  double Solution();

  // Evaluates now, stale or not. On failure nothing but the token lists (and
  // an empty variable table) changes, and the value stays stale if it was.
  void Solve();

  // Variables by name, without regard to case; an undefined one reads as 0.
  double Var(TextView Name) const;
  void Var(TextView Name, double Num);

 private:
  friend struct EquationInspector;  // tests look at the token lists and the operand searches

  // The nearest non-Null slot after / before `position`, or 0 when there is none.
  static int32_t NextOperand(int32_t position, const equation::WorkArray& work);
  static int32_t PrevOperand(int32_t position, const equation::WorkArray& work);
  void Parse();
  void Initialize();

  // Steps of one reduction.
  struct Reduction;

  bool SolutionStale = false;
  bool Parsed = false;
  // Keyed by the lower-case name; absent until first used.
  std::optional<std::unordered_map<Text, double>> Variables;
  Text EquationText;
  bool DegreesMode = false;
  double SolutionValue = 0;
  std::optional<std::vector<equation::Token>> Tokens;  // position p is Tokens[p - 1]
  std::optional<std::vector<int16_t>> EvalOrder;
};

}  // namespace vesk
