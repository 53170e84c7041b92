// clsEquation: an expression text with named variables and an angle mode.
// The text is tokenised once into priority-numbered tokens and the reduction
// of those tokens compiled into a plan; every solve runs the plan, so new
// variable values cost neither tokenising nor a walk over the work array.
// Failures are raised as vesk::Error with the source "clsEquation".
#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "equation/plan.h"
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
  friend struct EquationInspector;  // tests look at the token lists and the operand searches,
                                    // and solve by a direct reduction to compare with the plan

  // The nearest non-Null slot after / before `position`, or 0 when there is none.
  static int32_t NextOperand(int32_t position, const equation::WorkArray& work);
  static int32_t PrevOperand(int32_t position, const equation::WorkArray& work);
  void Parse();
  void Initialize();

  double runPlan();
  void bindVariables();
  double* boundVariable(TextView Name);
  void variablesChanged() { ++variablesVersion_; }

  // Where the plan's variables stand in the table. A copy of the object
  // starts unbound: the pointers lead into the table of the original.
  struct Bindings {
    std::vector<double*> at;
    uint64_t version = 0;   // variablesVersion_ when bound, 0 for never
    bool complete = false;  // every name found
    Bindings() = default;
    Bindings(const Bindings&) {}
    Bindings& operator=(const Bindings&) {
      version = 0;
      return *this;
    }
  };

  // Names hashed and compared letter by letter in lower case: a lookup needs
  // no lower-case copy of the name. The keys themselves are stored lower case.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(TextView name) const noexcept;
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(TextView a, TextView b) const noexcept;
  };
  using VariableTable = std::unordered_map<Text, double, NameHash, NameEqual>;

  bool SolutionStale = false;
  bool Parsed = false;
  // Keyed by the lower-case name; absent until first used.
  std::optional<VariableTable> Variables;
  Text EquationText;
  bool DegreesMode = false;
  double SolutionValue = 0;
  std::optional<std::vector<equation::Token>> Tokens;  // position p is Tokens[p - 1]
  std::optional<std::vector<int16_t>> EvalOrder;
  std::optional<equation::Plan> plan_;  // the plan of Tokens and EvalOrder while Parsed
  // Moves on whenever an entry may have come, gone or moved in Variables.
  uint64_t variablesVersion_ = 1;
  Bindings bound_;
};

}  // namespace vesk
