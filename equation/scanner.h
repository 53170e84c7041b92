// Tokenising an equation text: every token gets a priority that combines its
// bracket depth (7 per bracket) with its operator rank, and the evaluation
// order lists the tokens by priority, highest first, equal ones left to right.
#pragma once
#include <cstdint>
#include <vector>

#include "equation/tokens.h"

namespace vesk::equation {

struct ScanResult {
  int32_t level;        // 0 when the brackets balance
  int16_t maxPriority;  // the highest priority the order has to visit
};

// Appends the tokens of `text` and their priorities. Positions, levels and
// priorities are 16-bit: a text of more than 32,766 characters, more than
// 32,767 tokens, or brackets nested (or closed) past the 16-bit level range
// are refused with Error 6 (overflow).
ScanResult scanEquation(TextView text, std::vector<Token>& tokens, std::vector<int16_t>& priorities);

// Positions (from 1) of the tokens of priority 1 or more, by priority
// descending and then by position ascending.
std::vector<int16_t> evaluationOrder(const std::vector<int16_t>& priorities, int16_t maxPriority);

}  // namespace vesk::equation
