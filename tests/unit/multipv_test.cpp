// MultiPV in-process: the root filter that leaves reported lines out, a
// one-line search that stays as it was after searches of several lines, the
// table's root entry; also the score of the current-move line. The lines
// themselves are tested over pipes (e2e/analysis_e2e_test.cpp).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frontend/go_line.h"
#include "frontend/notation.h"
#include "frontend/search_reports.h"
#include "search/deepening.h"
#include "search/multipv.h"
#include "search/tt.h"
#include "search_helpers.h"

using namespace zolt;

namespace {

// The number of depth reports (info lines with a line).
size_t report_count(const std::string& out) {
  size_t count = 0;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("info depth ", 0) == 0 && line.find(" pv ") != std::string::npos) ++count;
  return count;
}

// Everything but the clock-dependent fields.
std::string without_time(const std::string& out) {
  std::string kept;
  std::istringstream in(out);
  std::string word;
  bool skip = false;
  while (in >> word) {
    if (skip) {
      skip = false;
      continue;
    }
    if (word == "nps" || word == "time") skip = true;
    kept += word + " ";
  }
  return kept;
}

std::string bestmove_of(const std::string& out) {
  const size_t at = out.find("bestmove ");
  if (at == std::string::npos) return "<none>";
  return out.substr(at + 9, out.find_first_of(" \n", at + 9) - at - 9);
}

class MultiPv : public ::testing::Test {
 protected:
  // A fixed-depth UCI search from a forgotten search state; its standard output.
  std::string search(const char* fen, const std::string& go, int lines, bool keep_board = false) {
    forget_everything(s);
    zolt_test::quiet_standard_input();  // the UCI search reads its input
    Position pos = zolt_test::load_position(fen);
    UciReporter reporter;
    const SearchLimits limits = read_go_line(go.c_str(), pos, 0, lines);
    testing::internal::CaptureStdout();
    run_uci_search(s, pos, limits, reporter, keep_board);
    return testing::internal::GetCapturedStdout();
  }

  std::unique_ptr<SearchState> owned_ = zolt_test::fresh_search_state();
  SearchState& s = *owned_;
};

const char* const MIDDLEGAME = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8";

}  // namespace

TEST(RootFilter, DropsTheExcludedMovesAndKeepsTheOrderOfTheRest) {
  Position pos = zolt_test::load_position("8/5P1k/8/8/8/8/8/K7 w - - 0 1");
  Move list[MAX_MOVES];
  const int n = generate_moves(pos, list);
  Move original[MAX_MOVES];
  for (int i = 0; i < n; ++i) original[i] = list[i];
  const auto state = zolt_test::fresh_search_state();
  SearchState& s = *state;
  EXPECT_EQ(drop_excluded_root_moves(s, list, n), n);
  // Two of the four promotions on f8 (same squares, other kinds stay).
  int named = 0;
  for (int i = 0; i < n && named < 2; ++i)
    if (original[i].kind > KIND_EN_PASSANT) s.excluded_root_moves[named++] = original[i];
  ASSERT_EQ(named, 2);
  s.excluded_root_move_count = 2;
  const int kept = drop_excluded_root_moves(s, list, n);
  ASSERT_EQ(kept, n - 2);
  for (int i = 0, j = 0; i < n; ++i) {
    const Move& m = original[i];
    if (m.kind == s.excluded_root_moves[0].kind || m.kind == s.excluded_root_moves[1].kind) continue;
    EXPECT_EQ(list[j].from, m.from);
    EXPECT_EQ(list[j].kind, m.kind);
    ++j;
  }
}

TEST_F(MultiPv, OneLineIsTheSameSearchBeforeAndAfterSearchesOfSeveral) {
  const std::string before = search(MIDDLEGAME, "go depth 6\n", 1);
  EXPECT_EQ(before.find("multipv"), std::string::npos) << before;
  search(MIDDLEGAME, "go depth 4 searchmoves c4d5 a2a3 h2h3\n", 3);
  const uint64_t nodes_before = s.search_nodes;
  search(MIDDLEGAME, "go depth 4 searchmoves c4d5 a2a3 h2h3\n", 3);
  EXPECT_EQ(s.search_nodes, nodes_before);
  EXPECT_EQ(without_time(search(MIDDLEGAME, "go depth 6\n", 1)), without_time(before));
}

TEST(CurrentMoveLine, ScoresAMateAsTheDepthReportsDo) {
  const auto state = zolt_test::fresh_search_state();
  SearchState& s = *state;
  s.current_root_move.from = make_square(4, 2);
  s.current_root_move.to = make_square(4, 4);
  s.current_move_number = 3;
  UciReporter reporter;
  for (const auto& c : {std::make_pair(MATE - 5, "score mate 3 "), std::make_pair(5 - MATE, "score mate -3 "),
                        std::make_pair(MATE_BOUND, "score cp 9999935 ")}) {
    s.uci_last_score = c.first;
    testing::internal::CaptureStdout();
    reporter.periodic(s);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(std::string(" ") + c.second + "nps "), std::string::npos) << out;
    EXPECT_NE(out.find("currmove e2e4 currmovenumber 3\n"), std::string::npos) << out;
  }
  // Between the passes of MultiPV no root move is under way: no line.
  s.current_move_number = 0;
  testing::internal::CaptureStdout();
  reporter.periodic(s);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(MultiPv, WithTheTableTheRootEntryKeepsLineOne) {
  // The further lines leave moves out: their results are stored for the
  // positions below the root, never for the root itself.
  resize_table(1);
  const uint64_t root_key = zolt_test::load_position(MIDDLEGAME).key;
  const std::string out = search(MIDDLEGAME, "go depth 5\n", 4, true);
  ASSERT_EQ(report_count(out), 5u * 4u) << out;
  const TableEntry* entry = probe_table(root_key);
  ASSERT_NE(entry, nullptr);
  const std::string best = bestmove_of(out);
  // square_name answers in one buffer: one call per statement.
  std::string entry_move = square_name(entry->from);
  entry_move += square_name(entry->to);
  EXPECT_EQ(entry_move, best) << out;
  resize_table(0);
}
