// The full search over UCI (a 16 MB table): the forms of "go" a GUI sends
// keep working, and the reports say what was searched.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "uci_text.h"

namespace {

using zolt_test::bestmove;
using zolt_test::depth_of;
using zolt_test::field;
using zolt_test::iteration_lines;
using zolt_test::uci_search;
using zolt_test::uci_steps;

// A 16 MB hash table turns on the full search.
const std::string HASH_16 = "setoption name Hash value 16\n";
const std::string MIDDLEGAME = "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8\n";

size_t pv_length(const std::string& info) {
  // Counts the blank-separated moves after " pv " to the end of the info line.
  std::istringstream words(info.substr(info.find(" pv ") + 4));
  size_t n = 0;
  for (std::string word; words >> word;) ++n;
  return n;
}

}  // namespace

TEST(FullSearchUci, GoDepthEndsAtThatDepthWithWholeLines) {
  const std::string reply = uci_search(HASH_16 + MIDDLEGAME + "go depth 10\n");
  const std::vector<std::string> infos = iteration_lines(reply);
  // One info line per finished iteration, so depth 10 gives exactly ten.
  ASSERT_EQ(infos.size(), 10u) << reply;
  for (size_t i = 0; i < infos.size(); ++i) {
    EXPECT_EQ(depth_of(infos[i]), static_cast<int>(i) + 1) << infos[i];
    // The selective depth reached by extensions can only be equal to or above the nominal depth.
    EXPECT_GE(std::stoi(field(infos[i], "seldepth")), depth_of(infos[i])) << infos[i];
  }
  // The line of a deep search is more than its first moves.
  EXPECT_GE(pv_length(infos.back()), 6u) << infos.back();
  // The best move must be the first move of the deepest principal variation.
  EXPECT_EQ(bestmove(reply), infos.back().substr(infos.back().find(" pv ") + 4, 4)) << reply;
}

TEST(FullSearchUci, SearchmovesAndMate) {
  const std::string chosen = uci_search(HASH_16 + "position startpos\ngo depth 8 searchmoves a2a3 h2h3\n");
  const std::string move = bestmove(chosen);
  EXPECT_TRUE(move == "a2a3" || move == "h2h3") << chosen;
  for (const std::string& info : iteration_lines(chosen)) {
    const std::string first = info.substr(info.find(" pv ") + 4, 4);
    // Every iteration's PV must also start with one of the two allowed moves, not only the final
    // answer.
    EXPECT_TRUE(first == "a2a3" || first == "h2h3") << info;
  }
  const std::string mate = uci_search(HASH_16 + "position fen r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1\ngo mate 3\n");
  const std::vector<std::string> infos = iteration_lines(mate);
  ASSERT_FALSE(infos.empty()) << mate;
  // The final iteration must report the forced mate in 3, found with f6a6.
  EXPECT_NE(infos.back().find(" score mate 3 "), std::string::npos) << mate;
  EXPECT_EQ(bestmove(mate), "f6a6") << mate;
}

TEST(FullSearchUci, InfiniteAnswersAfterStop) {
  // isready must be answered while the infinite search runs, and bestmove may appear only after
  // stop.
  const std::string reply = uci_steps({{HASH_16 + MIDDLEGAME + "go infinite\n", "info depth 6 "},
                                       {"isready\n", "readyok\n"},
                                       {"stop\n", "bestmove"},
                                       {"isready\n", "readyok\n"}});
  // Exactly one bestmove: none before stop, and no second one after it.
  EXPECT_EQ(zolt_test::count_of(reply, "bestmove"), 1u) << reply;
}
