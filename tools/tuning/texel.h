// The core of the Texel-method tuner: a set of positions, each reduced to how
// often every weight counts in its evaluation, with the game's result; the
// logistic fit of the evaluation to the results (the mean squared error
// between the result and the sigmoid of the evaluation); the fit of the
// sigmoid's scale K; and an Adam optimiser over all the weights at once. It
// knows nothing of the engine but the shape of the evaluation: a middle-game
// and an endgame sum, blended by the phase and the endgame scale.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zolt {

constexpr int TUNING_MAX_PHASE = 24;     // the phase of a board with every piece
constexpr int TUNING_NORMAL_SCALE = 64;  // the endgame scale when nothing is drawish

// One weight in the tuner's precision.
struct TunedWeight {
  double mg;
  double eg;
};

// How often one weight counts in a position (white's count less black's).
struct TuningEntry {
  uint16_t index;
  int16_t count;
};

// One position: the game's result from white's view (1, 0.5 or 0; the tests
// use fractions), the phase, the endgame scale and its run of entries in the
// set's entry list.
struct TuningSample {
  double result;
  int32_t phase;
  int32_t scale;
  uint32_t first_entry;
  uint32_t entry_count;
};

struct TuningSet {
  int param_count = 0;
  std::vector<TuningSample> samples;
  std::vector<TuningEntry> entries;
};

// Adds a position from its dense counts (counts[0 .. set.param_count - 1]);
// only the weights that count are kept.
void add_tuning_sample(TuningSet& set, double result, int phase, int scale, const int16_t* counts);

// White's evaluation of a sample with the given weights, unrounded.
double sample_score(const TuningSet& set, const TuningSample& sample, const TunedWeight* weights);
// The expected result of a white score: 1 / (1 + 10^(-K·score/400)).
double expected_result(double k, double score);
// The mean over the samples of (result - expected result)^2; 0 for an empty set.
double mean_squared_error(const TuningSet& set, const std::vector<TunedWeight>& weights, double k);

// The K in [low, high] with the least error for the given weights: a scan in
// steps of a hundredth of the range, then a golden-section search around the
// best step, to a millionth of the range.
double fit_scale_k(const TuningSet& set, const std::vector<TunedWeight>& weights, double low = 0.05,
                   double high = 5.0);

struct TuningOptions {
  int epochs = 2000;
  double learning_rate = 1.0;  // Adam's step, in centipawns
  int report_every = 100;      // the report is called every this many epochs and after the last
  int threads = 2;             // sample ranges evaluated at once (1 = none started)
  // Pulls every weight back to its starting value by this much per square
  // centipawn (an L2 penalty added to the error): weights that few positions
  // count then keep their start instead of fitting noise.
  double regularization = 0.0;
  // Nonzero for a weight that keeps its starting value; empty: none is held.
  std::vector<uint8_t> fixed;
  // Called with the epoch count done, the error before the epoch's step and
  // the weights after it.
  std::function<void(int epoch, double error, const std::vector<TunedWeight>& weights)> report;
};

// Full-batch Adam over every weight not held fixed, minimising the mean
// squared error at the given K. Returns the error of the final weights.
double tune_weights(const TuningSet& set, std::vector<TunedWeight>& weights, double k, const TuningOptions& options);

}  // namespace zolt
