// zolt_tune: fits the full search's evaluation weights to game results by
// the Texel method and writes them as eval/params.cpp.
//
//   zolt_tune POSITIONS [--epochs N] [--out FILE] [--holdout-every K]
//             [--rate R] [--regularization L] [--hold GROUP]... [--report-every N] [--threads T]
//
// POSITIONS holds lines `FEN ; result` (zolt_tuning_set writes them; the
// result is white's, 1-0, 1/2-1/2 or 0-1). Each position is traced by the
// evaluation (eval/tapered.h) into how often every weight counts; positions
// the evaluation calls a known draw are left out. Every K-th line is held
// out of the fit and only measured. Starting from the weights compiled in
// (EVAL_WEIGHTS), the tool fits the sigmoid's scale K, reports the error on
// both parts, tunes all weights with Adam, reports again and writes the
// source file.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "eval/params.h"
#include "eval/tables.h"
#include "eval/tapered.h"
#include "frontend/fen.h"
#include "position/state.h"
#include "tools/tuning/game_positions.h"
#include "tools/tuning/params_source.h"
#include "tools/tuning/texel.h"

using namespace zolt;

namespace {

constexpr const char* USAGE =
    "usage: zolt_tune POSITIONS [--epochs N] [--out FILE] [--holdout-every K] [--rate R] [--regularization L] [--hold GROUP]... [--report-every N] "
    "[--threads T]\n";
constexpr int MODEL_CHECK_POSITIONS = 1000;  // positions whose traced score is compared with the evaluation
constexpr int MALFORMED_SHOWN = 5;
constexpr double K_LOW = 0.05, K_HIGH = 5.0;  // the range K is fitted in

// The lines of a few dozen games.
constexpr int HOLDOUT_RUN = 2000;

struct Settings {
  std::string positions;
  std::string out = "eval/params.cpp";
  std::vector<std::string> held_groups;  // groups whose names contain one of these keep their weights
  int holdout_every = 10;  // 0: nothing held out; else one run of HOLDOUT_RUN lines in this many
  TuningOptions tuning;
};

bool read_int(const char* text, int low, int high, int& value) {
  char* end = nullptr;
  const long v = strtol(text, &end, 10);
  if (end == text || *end != 0 || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}

bool read_settings(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    bool ok = true;
    if (arg[0] != '-') {
      if (!s.positions.empty()) return false;
      s.positions = arg;
      continue;
    }
    if (!value) return false;
    ++i;
    if (!strcmp(arg, "--epochs")) {
      ok = read_int(value, 0, 100000000, s.tuning.epochs);
    } else if (!strcmp(arg, "--out")) {
      s.out = value;
    } else if (!strcmp(arg, "--holdout-every")) {
      ok = read_int(value, 0, 1000000, s.holdout_every) && s.holdout_every != 1;
    } else if (!strcmp(arg, "--rate")) {
      s.tuning.learning_rate = atof(value);
      ok = s.tuning.learning_rate > 0;
    } else if (!strcmp(arg, "--hold")) {
      s.held_groups.push_back(value);
    } else if (!strcmp(arg, "--regularization")) {
      s.tuning.regularization = atof(value);
      ok = s.tuning.regularization >= 0;
    } else if (!strcmp(arg, "--report-every")) {
      ok = read_int(value, 1, 100000000, s.tuning.report_every);
    } else if (!strcmp(arg, "--threads")) {
      ok = read_int(value, 1, 64, s.tuning.threads);
    } else {
      ok = false;
    }
    if (!ok) return false;
  }
  return !s.positions.empty();
}

// The group layout, checked: the source written follows it.
bool print_group_layout() {
  for (const ParamGroup& g : PARAM_GROUPS)
    printf("  %4d..%-4d %s\n", g.start, g.start + g.count - 1, g.name);
  const std::string error = group_layout_error();
  if (!error.empty()) {
    printf("weight groups: %s\n", error.c_str());
    return false;
  }
  printf("weight groups: %d groups cover weights 0..%d in order\n", PARAM_GROUP_COUNT, PARAM_COUNT - 1);
  return true;
}

// White's result of a line's ` ; result` part in points; -1 when unreadable.
double result_of(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\r')) --end;
  const std::string r = text.substr(begin, end - begin);
  if (r == "1-0") return 1.0;
  if (r == "1/2-1/2") return 0.5;
  if (r == "0-1") return 0.0;
  return -1;
}

struct LoadTally {
  long lines = 0;
  long malformed = 0;
  long known_draws = 0;
  int model_checked = 0;
  int largest_model_difference = 0;  // between the traced score and evaluate_with_weights
};

// The traced blend of the compiled weights against the evaluation itself:
// they differ by rounding only, unless the trace misses a term.
void check_model(const Position& pos, const EvalTrace& trace, LoadTally& tally) {
  if (tally.model_checked >= MODEL_CHECK_POSITIONS) return;
  double mg = 0, eg = 0;
  for (int i = 0; i < PARAM_COUNT; ++i) {
    mg += trace.count[i] * EVAL_WEIGHTS[i].mg;
    eg += trace.count[i] * EVAL_WEIGHTS[i].eg;
  }
  const int traced = blend(static_cast<int>(mg), static_cast<int>(eg), trace.phase, trace.scale);
  const int difference = std::abs(traced - evaluate_with_weights(pos, EVAL_WEIGHTS));
  if (difference > tally.largest_model_difference) tally.largest_model_difference = difference;
  ++tally.model_checked;
}

// One line into the tuning or the held-out set; false when it is malformed.
bool load_line(const std::string& line, TuningSet& set, LoadTally& tally) {
  const size_t separator = line.rfind(';');
  if (separator == std::string::npos) return false;
  const double result = result_of(line.substr(separator + 1));
  if (result < 0) return false;
  Position pos;
  reset_position(pos);
  undo_top = 0;
  ply = 0;
  if (load_fen(line.substr(0, separator).c_str(), pos) < 0) return false;
  static EvalTrace trace;
  memset(&trace, 0, sizeof trace);
  trace_evaluation(pos, trace);
  if (trace.known_draw) {
    ++tally.known_draws;
    return true;
  }
  check_model(pos, trace, tally);
  add_tuning_sample(set, result, trace.phase, trace.scale, trace.count);
  return true;
}

bool load_positions(const Settings& s, TuningSet& tuning, TuningSet& held_out, LoadTally& tally) {
  std::ifstream in(s.positions);
  if (!in) {
    fprintf(stderr, "cannot read %s\n", s.positions.c_str());
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    ++tally.lines;
    if (line.empty() || line == "\r") continue;
    // Whole runs of lines are held out, so that the held-out positions come
    // mostly from games the tuning never saw (a game's positions are alike).
    const bool hold = s.holdout_every > 0 && (tally.lines / HOLDOUT_RUN) % s.holdout_every == 0;
    if (load_line(line, hold ? held_out : tuning, tally)) continue;
    if (++tally.malformed <= MALFORMED_SHOWN) fprintf(stderr, "line %ld not read: %s\n", tally.lines, line.c_str());
  }
  return true;
}

// How many weights no tuning position counts: the fit leaves them as they are.
int unused_weights(const TuningSet& set) {
  std::vector<uint8_t> used(PARAM_COUNT, 0);
  for (const TuningEntry& e : set.entries) used[e.index] = 1;
  int unused = 0;
  for (uint8_t u : used) unused += !u;
  return unused;
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&now));
  return text;
}

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_source(const Settings& s, const std::vector<TunedWeight>& weights, const SourceFacts& facts) {
  FILE* out = fopen(s.out.c_str(), "w");
  if (!out) {
    fprintf(stderr, "cannot write %s\n", s.out.c_str());
    return false;
  }
  write_params_source(out, weights, facts);
  if (fclose(out) != 0) {
    fprintf(stderr, "error writing %s\n", s.out.c_str());
    return false;
  }
  printf("wrote %s\n", s.out.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!read_settings(argc, argv, settings)) {
    fputs(USAGE, stderr);
    return 2;
  }
  if (!print_group_layout()) return 1;
  prepare_replay();

  TuningSet tuning, held_out;
  tuning.param_count = held_out.param_count = PARAM_COUNT;
  LoadTally tally;
  if (!load_positions(settings, tuning, held_out, tally)) return 1;
  printf("%ld lines: %zu positions to tune, %zu held out, %ld known draws left out, %ld lines not read\n",
         tally.lines, tuning.samples.size(), held_out.samples.size(), tally.known_draws, tally.malformed);
  printf("traced scores against the evaluation, %d positions: largest difference %d cp\n", tally.model_checked,
         tally.largest_model_difference);
  if (tuning.samples.empty()) return 1;
  printf("weights no tuning position counts: %d of %d\n", unused_weights(tuning), PARAM_COUNT);

  std::vector<TunedWeight> weights(PARAM_COUNT);
  for (int i = 0; i < PARAM_COUNT; ++i) weights[i] = {double(EVAL_WEIGHTS[i].mg), double(EVAL_WEIGHTS[i].eg)};
  const double k = fit_scale_k(tuning, weights, K_LOW, K_HIGH);
  printf("K %.4f\n", k);
  if (k < K_LOW * 1.01 || k > K_HIGH * 0.99)
    printf("K is at the end of its range (%g .. %g): too few games, or results that the evaluation hardly tells\n",
           K_LOW, K_HIGH);
  const double tuning_before = mean_squared_error(tuning, weights, k);
  const double held_before = mean_squared_error(held_out, weights, k);
  printf("before: error %.6f, held out %.6f\n", tuning_before, held_before);
  fflush(stdout);

  settings.tuning.report = [&](int epoch, double error, const std::vector<TunedWeight>& w) {
    printf("epoch %6d: error %.6f, held out %.6f\n", epoch, error, mean_squared_error(held_out, w, k));
    fflush(stdout);
  };
  // Games rarely reach a bare king: those weights keep their set values.
  settings.tuning.fixed.assign(PARAM_COUNT, 0);
  settings.tuning.fixed[MOPUP_EDGE_PARAM] = settings.tuning.fixed[MOPUP_CLOSE_PARAM] = 1;
  for (const ParamGroup& g : PARAM_GROUPS)
    for (const std::string& held : settings.held_groups)
      if (std::string(g.name).find(held) != std::string::npos)
        for (int i = g.start; i < g.start + g.count; ++i) settings.tuning.fixed[i] = 1;
  const double tuning_after = tune_weights(tuning, weights, k, settings.tuning);
  const double held_after = mean_squared_error(held_out, weights, k);
  printf("after: error %.6f, held out %.6f\n", tuning_after, held_after);

  const SourceFacts facts{base_name(settings.positions), tally.lines, k, held_before, held_after, today()};
  return write_source(settings, weights, facts) ? 0 : 1;
}
