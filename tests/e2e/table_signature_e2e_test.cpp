// The full search (a table in use), pinned: fresh processes with Hash 16
// search to a fixed depth or node count, and everything they report but the
// clock readings (nps, time) must stay exactly as it is. Any change to the
// full search, its ordering, the table or the reports moves these digests;
// a deliberate change updates them from the printed actual values.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>

#include "harness.h"
#include "uci_text.h"

namespace {

using zolt_test::bestmove_line;
using zolt_test::field;
using zolt_test::iteration_lines;
using zolt_test::uci_search;

struct TableCase {
  const char* name;
  const char* commands;  // after "uci", up to and including "go"
  const char* last_nodes;
  const char* bestmove;   // with its ponder reply
  uint64_t digest;        // of every info line with nps and time removed
};

const TableCase CASES[] = {
    {"start depth 14", "position startpos\ngo depth 14\n", "155061", "e2e4 ponder d7d5", 0xfd131ef752052d01ULL},
    {"kiwipete depth 10",
     "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\ngo depth 10\n", "53420", "d5e6 ponder a6e2", 0x8b112493d85cae4cULL},
    {"middle game depth 12", "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8\ngo depth 12\n",
     "22507", "c4d5 ponder e6d5", 0x62b32f410461ce30ULL},
    {"pawn ending depth 20", "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1\ngo depth 20\n", "158931", "b4f4 ponder h4g3", 0xe510f105cb69915fULL},
    {"game history depth 12",
     "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7\ngo depth 12\n", "21502", "d2d3 ponder b7b5", 0x9cbad2cdc62299d9ULL},
    {"multipv 3 depth 10", "setoption name MultiPV value 3\nposition fen r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3 0 3\ngo depth 10\n",
     "42374", "e5d4 ponder f3d4", 0x8e484f788f2d7ac0ULL},
    {"nodes 150000", "position fen 2r3k1/pp3pp1/4p2p/3nP3/3P4/P4N1P/1P3PP1/2R3K1 b - - 0 25\ngo nodes 150000\n", "106096", "c8c1 ponder g1h2", 0x72bc0f1e9f4a9df5ULL},
};

// The line without the fields that depend on the clock.
std::string without_clock_fields(const std::string& line) {
  std::istringstream words(line);
  std::string word, kept;
  while (words >> word) {
    if (word == "nps" || word == "time") {
      words >> word;
      continue;
    }
    kept += word + " ";
  }
  return kept;
}

uint64_t info_digest(const std::string& reply) {
  uint64_t hash = 1469598103934665603ULL;  // FNV-1a
  for (const std::string& line : zolt_test::lines_starting(reply, "info ")) {
    for (char c : without_clock_fields(line) + "\n") {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ULL;
    }
  }
  return hash;
}

}  // namespace

TEST(TableSignature, FixedSearchesWithHash16ReportTheSame) {
  std::string actual;
  for (const TableCase& c : CASES) {
    const std::string reply = uci_search(std::string("setoption name Hash value 16\n") + c.commands);
    const auto infos = iteration_lines(reply);
    const std::string nodes = infos.empty() ? "<none>" : field(infos.back(), "nodes");
    const std::string best = bestmove_line(reply);
    const uint64_t digest = info_digest(reply);
    char row[160];
    snprintf(row, sizeof row, "\"%s\", \"%s\", 0x%016" PRIx64 "ULL", nodes.c_str(), best.c_str(), digest);
    actual += std::string("    ") + c.name + ": " + row + "\n";
    EXPECT_EQ(nodes, c.last_nodes) << c.name;
    EXPECT_EQ(best, c.bestmove) << c.name;
    EXPECT_EQ(digest, c.digest) << c.name << "\n" << reply;
  }
  if (HasFailure()) printf("actual table signature:\n%s", actual.c_str());
}
