// The Unicode simple case mappings, generated at build time from
// UnicodeData.txt by make_case_table (see there for the layout). Only
// runtime/text.cpp reads it, through lowerCase and upperCase.
#pragma once
#include <cstdint>

namespace vesk::case_table {

struct Delta {
  int32_t lower;  // lower-case form minus the code point
  int32_t upper;  // upper-case form minus the code point
};

extern const uint32_t Limit;          // code points from here on have no case
extern const Delta Deltas[];          // pair 0: no case
extern const uint16_t PageOf[];       // page of each 128 code points below Limit
extern const uint8_t Pages[][128];    // pair of each code point of a page

}  // namespace vesk::case_table
