// The Texel tuner's core on made-up sets whose answer is known: results that
// are exactly the expected results of known weights at a known K, so the fit
// of K and the optimiser must find them again; and the source it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tools/tuning/params_source.h"
#include "tools/tuning/texel.h"

using namespace zolt;

namespace {

constexpr double MADE_K = 1.3;
const std::vector<TunedWeight> KNOWN = {{100, 150}, {-40, 20}, {25, -60}};

// Samples with random counts of the three known weights, phases and scales,
// whose results are the expected results of the known weights at MADE_K.
TuningSet made_up_set(int samples) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> count(-2, 2), phase(0, TUNING_MAX_PHASE), scale(16, TUNING_NORMAL_SCALE);
  TuningSet set;
  set.param_count = static_cast<int>(KNOWN.size());
  for (int i = 0; i < samples; ++i) {
    const int16_t counts[3] = {static_cast<int16_t>(count(random)), static_cast<int16_t>(count(random)),
                               static_cast<int16_t>(count(random))};
    add_tuning_sample(set, 0, phase(random), scale(random), counts);
    TuningSample& s = set.samples.back();
    s.result = expected_result(MADE_K, sample_score(set, s, KNOWN.data()));
  }
  return set;
}

}  // namespace

TEST(TexelModel, SparseSampleScoresAsTheBlend) {
  TuningSet set;
  set.param_count = 3;
  const int16_t counts[3] = {2, -1, 0};
  add_tuning_sample(set, 1.0, 10, 32, counts);
  ASSERT_EQ(set.samples.size(), 1u);
  EXPECT_EQ(set.samples[0].entry_count, 2u);  // the weight that does not count is not kept
  // mg 2·100 - (-40) = 240, eg 2·150 - 20 = 280: (240·10 + 280·14·32/64) / 24.
  EXPECT_NEAR(sample_score(set, set.samples[0], KNOWN.data()), (2400.0 + 1960.0) / 24, 1e-9);
  EXPECT_NEAR(expected_result(1.0, 400), 10.0 / 11, 1e-12);
  EXPECT_NEAR(expected_result(2.0, 0), 0.5, 1e-12);
}

TEST(TexelFit, ScaleKIsTheOneTheSetWasMadeWith) {
  const TuningSet set = made_up_set(200);
  EXPECT_NEAR(fit_scale_k(set, KNOWN), MADE_K, 1e-3);
  EXPECT_LT(mean_squared_error(set, KNOWN, MADE_K), 1e-20);
  EXPECT_GT(mean_squared_error(set, KNOWN, MADE_K * 1.5), 1e-6);
}

TEST(TexelFit, AdamFindsTheKnownWeightsAndKeepsTheFixedOne) {
  const TuningSet set = made_up_set(301);  // odd, so the two threads' ranges differ in size
  std::vector<TunedWeight> weights = {{0, 0}, {0, 0}, KNOWN[2]};
  TuningOptions options;
  options.epochs = 3000;
  options.learning_rate = 2.0;
  options.fixed = {0, 0, 1};
  int reports = 0;
  options.report_every = 1000;
  options.report = [&](int, double, const std::vector<TunedWeight>&) { ++reports; };
  const double before = mean_squared_error(set, weights, MADE_K);
  const double after = tune_weights(set, weights, MADE_K, options);
  EXPECT_LT(after, before * 1e-4);
  EXPECT_EQ(reports, 3);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(weights[i].mg, KNOWN[i].mg, 0.5) << i;
    EXPECT_NEAR(weights[i].eg, KNOWN[i].eg, 0.5) << i;
  }
  EXPECT_EQ(weights[2].mg, KNOWN[2].mg);
  EXPECT_EQ(weights[2].eg, KNOWN[2].eg);
}

// The pull towards the start: strong, the weights stay near it; mild, they
// land between the start and the answer, nearer the answer.
TEST(TexelFit, RegularizationPullsTowardsTheStart) {
  const TuningSet set = made_up_set(301);
  for (const double strength : {1e-3, 1e-7}) {
    std::vector<TunedWeight> weights(3, TunedWeight{0, 0});
    TuningOptions options;
    options.epochs = 3000;
    options.learning_rate = 2.0;
    options.regularization = strength;
    tune_weights(set, weights, MADE_K, options);
    for (size_t i = 0; i < weights.size(); ++i) {
      const double moved = weights[i].mg / KNOWN[i].mg;
      if (strength > 1e-5) {
        EXPECT_LT(fabs(moved), 0.2) << i;
      } else {
        EXPECT_GT(moved, 0.6) << i;
        EXPECT_LT(moved, 1.0 + 1e-6) << i;
      }
    }
  }
}

TEST(TexelFit, ThreadsChangeNothing) {
  const TuningSet set = made_up_set(301);
  std::vector<TunedWeight> one(3, TunedWeight{10, -10}), two = one;
  TuningOptions options;
  options.epochs = 50;
  options.threads = 1;
  tune_weights(set, one, MADE_K, options);
  options.threads = 2;
  tune_weights(set, two, MADE_K, options);
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_NEAR(one[i].mg, two[i].mg, 1e-9);
    EXPECT_NEAR(one[i].eg, two[i].eg, 1e-9);
  }
}

TEST(TunedSource, GroupsCoverEveryWeightInOrder) { EXPECT_EQ(group_layout_error(), ""); }

TEST(TunedSource, WritesEveryWeightRoundedInOrder) {
  std::vector<TunedWeight> weights(PARAM_COUNT);
  for (int i = 0; i < PARAM_COUNT; ++i) weights[i] = {i + 0.4, -i - 0.6};
  weights[1] = {1e6, -1e6};  // beyond an int16_t
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  write_params_source(out, weights, SourceFacts{"positions.txt", 1234, 1.25, 0.09, 0.08, "2024-01-02"});
  fclose(out);
  const std::string source(text, size);
  free(text);

  EXPECT_NE(source.find("tools/tuning/tune.cpp"), std::string::npos);
  EXPECT_NE(source.find("const Weight EVAL_WEIGHTS[PARAM_COUNT] = {"), std::string::npos);
  EXPECT_NE(source.find("// knight mobility\n"), std::string::npos);
  // Every "{mg, eg}," in order, after the array's opening brace.
  std::vector<std::pair<int, int>> read;
  for (size_t at = source.find("= {\n"); (at = source.find('{', at + 1)) != std::string::npos;) {
    int mg = 0, eg = 0;
    if (sscanf(source.c_str() + at, "{%d, %d},", &mg, &eg) == 2) read.push_back({mg, eg});
  }
  ASSERT_EQ(read.size(), static_cast<size_t>(PARAM_COUNT));
  EXPECT_EQ(read[0], std::make_pair(0, -1));
  EXPECT_EQ(read[1], std::make_pair(32767, -32768));
  EXPECT_EQ(read[PARAM_COUNT - 1], std::make_pair(PARAM_COUNT - 1, -PARAM_COUNT));
  EXPECT_NE(source.find("};\n\n}  // namespace zolt\n"), std::string::npos);
}
