// The Texel tuner's error, its gradient, the fit of K and the Adam steps.
#include "tools/tuning/texel.h"

#include <cmath>
#include <thread>

namespace zolt {

namespace {

constexpr double LN10 = 2.302585092994046;
constexpr double CENTIPAWNS_PER_UNIT = 400.0;  // the score the sigmoid's K multiplies is in 400ths
constexpr int K_SCAN_STEPS = 100;
constexpr double K_TOLERANCE = 1e-6;  // of the range
constexpr double GOLDEN = 0.6180339887498949;
constexpr double ADAM_BETA1 = 0.9;
constexpr double ADAM_BETA2 = 0.999;
constexpr double ADAM_EPSILON = 1e-8;

// The shares of a sample's middle-game and endgame sums in its score.
double mg_share(const TuningSample& s) { return static_cast<double>(s.phase) / TUNING_MAX_PHASE; }
double eg_share(const TuningSample& s) {
  return static_cast<double>(TUNING_MAX_PHASE - s.phase) * s.scale / (TUNING_NORMAL_SCALE * TUNING_MAX_PHASE);
}

// The sum of the error terms and of the gradient over samples [begin, end):
// gradient[2i] for weight i's middle-game part, gradient[2i + 1] its endgame.
struct PartialSums {
  double error = 0;
  std::vector<double> gradient;
};

void accumulate(const TuningSet& set, const TunedWeight* w, double k, size_t begin, size_t end, PartialSums& out) {
  out.error = 0;
  out.gradient.assign(2 * static_cast<size_t>(set.param_count), 0.0);
  // d expected / d score, for the chain rule: ln 10 · K / 400 · σ (1 - σ).
  const double slope = LN10 * k / CENTIPAWNS_PER_UNIT;
  for (size_t i = begin; i < end; ++i) {
    const TuningSample& s = set.samples[i];
    const double expected = expected_result(k, sample_score(set, s, w));
    const double miss = expected - s.result;
    out.error += miss * miss;
    const double d_score = 2 * miss * slope * expected * (1 - expected);
    const double d_mg = d_score * mg_share(s), d_eg = d_score * eg_share(s);
    const TuningEntry* e = set.entries.data() + s.first_entry;
    for (uint32_t j = 0; j < s.entry_count; ++j) {
      out.gradient[2 * e[j].index] += d_mg * e[j].count;
      out.gradient[2 * e[j].index + 1] += d_eg * e[j].count;
    }
  }
}

// The mean error and mean gradient over the whole set, the samples split into
// `threads` consecutive ranges summed in order (so the result does not depend
// on which thread ends first).
double error_and_gradient(const TuningSet& set, const std::vector<TunedWeight>& weights, double k, int threads,
                          std::vector<double>& gradient) {
  const size_t n = set.samples.size();
  const int parts = threads < 1 ? 1 : threads;
  std::vector<PartialSums> sums(parts);
  std::vector<std::thread> workers;
  for (int p = 1; p < parts; ++p)
    workers.emplace_back(accumulate, std::cref(set), weights.data(), k, n * p / parts, n * (p + 1) / parts,
                         std::ref(sums[p]));
  accumulate(set, weights.data(), k, 0, n / parts, sums[0]);
  for (std::thread& t : workers) t.join();

  gradient.assign(2 * static_cast<size_t>(set.param_count), 0.0);
  double error = 0;
  for (const PartialSums& part : sums) {
    error += part.error;
    for (size_t i = 0; i < gradient.size(); ++i) gradient[i] += part.gradient[i];
  }
  if (n == 0) return 0;
  for (double& g : gradient) g /= static_cast<double>(n);
  return error / static_cast<double>(n);
}

// One Adam step of one weight part; m and v are its moment estimates,
// `step` the 1-based step number for the bias correction.
void adam_step(double& value, double& m, double& v, double g, int step, double rate) {
  m = ADAM_BETA1 * m + (1 - ADAM_BETA1) * g;
  v = ADAM_BETA2 * v + (1 - ADAM_BETA2) * g * g;
  const double m_hat = m / (1 - std::pow(ADAM_BETA1, step));
  const double v_hat = v / (1 - std::pow(ADAM_BETA2, step));
  value -= rate * m_hat / (std::sqrt(v_hat) + ADAM_EPSILON);
}

}  // namespace

void add_tuning_sample(TuningSet& set, double result, int phase, int scale, const int16_t* counts) {
  TuningSample s{result, phase, scale, static_cast<uint32_t>(set.entries.size()), 0};
  for (int i = 0; i < set.param_count; ++i) {
    if (counts[i] == 0) continue;
    set.entries.push_back({static_cast<uint16_t>(i), counts[i]});
    ++s.entry_count;
  }
  set.samples.push_back(s);
}

double sample_score(const TuningSet& set, const TuningSample& sample, const TunedWeight* weights) {
  double mg = 0, eg = 0;
  const TuningEntry* e = set.entries.data() + sample.first_entry;
  for (uint32_t j = 0; j < sample.entry_count; ++j) {
    mg += e[j].count * weights[e[j].index].mg;
    eg += e[j].count * weights[e[j].index].eg;
  }
  return mg * mg_share(sample) + eg * eg_share(sample);
}

double expected_result(double k, double score) {
  return 1.0 / (1.0 + std::pow(10.0, -k * score / CENTIPAWNS_PER_UNIT));
}

double mean_squared_error(const TuningSet& set, const std::vector<TunedWeight>& weights, double k) {
  if (set.samples.empty()) return 0;
  double sum = 0;
  for (const TuningSample& s : set.samples) {
    const double miss = s.result - expected_result(k, sample_score(set, s, weights.data()));
    sum += miss * miss;
  }
  return sum / static_cast<double>(set.samples.size());
}

double fit_scale_k(const TuningSet& set, const std::vector<TunedWeight>& weights, double low, double high) {
  // The scan finds the valley (the error need not be unimodal over a wide
  // range); the golden section then narrows the step around its lowest point.
  const double step = (high - low) / K_SCAN_STEPS;
  double best_k = low, best_error = mean_squared_error(set, weights, low);
  for (int i = 1; i <= K_SCAN_STEPS; ++i) {
    const double k = low + step * i;
    const double error = mean_squared_error(set, weights, k);
    if (error < best_error) {
      best_error = error;
      best_k = k;
    }
  }
  double a = best_k - step > low ? best_k - step : low;
  double b = best_k + step < high ? best_k + step : high;
  double c = b - GOLDEN * (b - a), d = a + GOLDEN * (b - a);
  double error_c = mean_squared_error(set, weights, c), error_d = mean_squared_error(set, weights, d);
  while (b - a > K_TOLERANCE * (high - low)) {
    if (error_c < error_d) {
      b = d;
      d = c;
      error_d = error_c;
      c = b - GOLDEN * (b - a);
      error_c = mean_squared_error(set, weights, c);
    } else {
      a = c;
      c = d;
      error_c = error_d;
      d = a + GOLDEN * (b - a);
      error_d = mean_squared_error(set, weights, d);
    }
  }
  return (a + b) / 2;
}

double tune_weights(const TuningSet& set, std::vector<TunedWeight>& weights, double k, const TuningOptions& options) {
  const size_t n = static_cast<size_t>(set.param_count);
  std::vector<double> m(2 * n, 0.0), v(2 * n, 0.0), gradient;
  const std::vector<TunedWeight> start = weights;
  const double pull = 2 * options.regularization;
  for (int epoch = 1; epoch <= options.epochs; ++epoch) {
    const double error = error_and_gradient(set, weights, k, options.threads, gradient);
    for (size_t i = 0; i < n; ++i) {
      gradient[2 * i] += pull * (weights[i].mg - start[i].mg);
      gradient[2 * i + 1] += pull * (weights[i].eg - start[i].eg);
      if (i < options.fixed.size() && options.fixed[i]) continue;
      adam_step(weights[i].mg, m[2 * i], v[2 * i], gradient[2 * i], epoch, options.learning_rate);
      adam_step(weights[i].eg, m[2 * i + 1], v[2 * i + 1], gradient[2 * i + 1], epoch, options.learning_rate);
    }
    const bool report_now = options.report_every > 0 && epoch % options.report_every == 0;
    if (options.report && (report_now || epoch == options.epochs)) options.report(epoch, error, weights);
  }
  return mean_squared_error(set, weights, k);
}

}  // namespace zolt
