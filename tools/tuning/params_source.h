// The tuner's output: the weights as the C++ source of eval/params.cpp, laid
// out by the named groups of eval/params.h, and the check that those groups
// cover every weight in order.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "eval/params.h"
#include "tools/tuning/texel.h"

namespace zolt {

// Empty when PARAM_GROUPS run from weight 0 to PARAM_COUNT - 1 without gap or
// overlap, each with a positive count and row; else what is wrong first.
std::string group_layout_error();

// What the header comment of the written file says besides the date.
struct SourceFacts {
  std::string positions_file;
  long line_count;
  double k;
  double holdout_error_before;
  double holdout_error_after;
  std::string date;  // "2024-05-01"
};

// A weight part rounded to the nearest integer that an int16_t holds.
int16_t rounded_weight(double value);

// Writes a complete eval/params.cpp defining EVAL_WEIGHTS as `weights`
// (PARAM_COUNT of them), rounded, one comment line per group and `row`
// weights per line.
void write_params_source(FILE* out, const std::vector<TunedWeight>& weights, const SourceFacts& facts);

}  // namespace zolt
