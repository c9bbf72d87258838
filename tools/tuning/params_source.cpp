// Writing the tuned weights as eval/params.cpp.
#include "tools/tuning/params_source.h"

#include <cmath>
#include <cstdint>

namespace zolt {

// Walks the groups in order, keeping the index the next group must start at; for example, groups
// (start 0, count 5) and (start 5, count 3) leave next at 8, which must then equal PARAM_COUNT.
std::string group_layout_error() {
  int next = 0;
  for (const ParamGroup& g : PARAM_GROUPS) {
    if (g.start != next)
      return std::string("group \"") + g.name + "\" starts at " + std::to_string(g.start) + ", not at " +
             std::to_string(next);
    // A zero row would make the i % g.row in write_group divide by zero.
    if (g.count <= 0 || g.row <= 0) return std::string("group \"") + g.name + "\" has no weights or no row";
    next = g.start + g.count;
  }
  if (next != PARAM_COUNT)
    return "the groups end at " + std::to_string(next) + ", not at PARAM_COUNT " + std::to_string(PARAM_COUNT);
  return "";
}

// std::round takes halves away from zero (-2.5 gives -3), and values beyond int16_t saturate
// (40000.4 gives INT16_MAX).
int16_t rounded_weight(double value) {
  const double r = std::round(value);
  if (r > INT16_MAX) return INT16_MAX;
  if (r < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(r);
}

namespace {

void write_header(FILE* out, const SourceFacts& facts) {
  fprintf(out,
          "// The weights of the full search's evaluation (eval/params.h), written by\n"
          "// tools/tuning/tune.cpp on %s: a logistic fit of the evaluation to\n"
          "// the game results of the %ld lines of %s, K = %.4f.\n"
          "// Mean squared error on the held-out positions: %.6f before, %.6f\n"
          "// after. Tune again rather than edit by hand.\n",
          facts.date.c_str(), facts.line_count, facts.positions_file.c_str(), facts.k, facts.holdout_error_before,
          facts.holdout_error_after);
}

// One group: its name as a comment, then `row` weights to a line.
void write_group(FILE* out, const ParamGroup& g, const std::vector<TunedWeight>& weights) {
  fprintf(out, "    // %s\n", g.name);
  for (int i = 0; i < g.count; ++i) {
    const TunedWeight& w = weights[static_cast<size_t>(g.start + i)];
    // With row 8 and count 10, i = 7 ends the first line and i = 9 ends a short second line.
    const bool line_start = i % g.row == 0, line_end = i % g.row == g.row - 1 || i == g.count - 1;
    fprintf(out, "%s{%d, %d},%s", line_start ? "    " : "", rounded_weight(w.mg), rounded_weight(w.eg),
            line_end ? "\n" : " ");
  }
}

}  // namespace

void write_params_source(FILE* out, const std::vector<TunedWeight>& weights, const SourceFacts& facts) {
  write_header(out, facts);
  fprintf(out, "#include \"eval/params.h\"\n\nnamespace zolt {\n\nconst Weight EVAL_WEIGHTS[PARAM_COUNT] = {\n");
  // The initialisers are written in group order, so they land at the right array index only when
  // the groups are contiguous from 0, as group_layout_error checks.
  for (const ParamGroup& g : PARAM_GROUPS) write_group(out, g, weights);
  fprintf(out, "};\n\n}  // namespace zolt\n");
}

}  // namespace zolt
