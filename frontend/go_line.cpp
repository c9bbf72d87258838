#include "frontend/go_line.h"

#include <cstring>

#include "frontend/notation.h"
#include "search/clock.h"

namespace zolt {

namespace {

// Budget of a "go" line before its fields are read; marks "not infinite".
constexpr int64_t UNSET_BUDGET = 6000;
// Keywords are looked for at these starting positions of the line.
constexpr int KEYWORD_SCAN_LENGTH = 64;
// Distance from a keyword's start to its number: "movetime ", "wtime ", "winc ".
constexpr int MOVETIME_NUMBER_OFFSET = 9;
constexpr int TIME_NUMBER_OFFSET = 6;
constexpr int INC_NUMBER_OFFSET = 5;
constexpr uint64_t MAX_GO_NODES = 1ULL << 62;
constexpr int MAX_GO_MATE = 31;  // deeper mates lie beyond the reported mate scores
constexpr int MOVE_TEXT_SIZE = 8;  // the longest move text is five characters

// The decimal number at position at of the line: digits up to the first
// other character; 0 when at lies outside the line or holds no digit.
int32_t number_at(const char* line, int length, int at) {
  int64_t value = 0;
  for (int i = at; i < length && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

// The "mo" of the word searchmoves is no movetime.
bool inside_searchmoves(const char* line, int i) {
  static const char PREFIX[] = "search";
  const int n = sizeof PREFIX - 1;
  return i >= n && memcmp(line + i - n, PREFIX, n) == 0;
}

bool keyword_at(const char* line, int length, int i, const char* two) {
  return i + 1 < length && line[i] == two[0] && line[i + 1] == two[1] && !inside_searchmoves(line, i);
}

// Every occurrence counts and the last one wins.
void scan_keyword(const char* line, int length, const char* two, int offset, int32_t& value) {
  for (int i = 0; i < KEYWORD_SCAN_LENGTH && i < length; ++i)
    if (keyword_at(line, length, i, two)) value = number_at(line, length, i + offset);
}

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Index just past the word (standing after a separator, and followed by one
// or by the end of the line), or -1 when the line has no such word.
int after_word(const char* line, int length, const char* word) {
  const int n = static_cast<int>(strlen(word));
  for (int i = 1; i + n <= length; ++i) {
    if (!is_separator(line[i - 1]) || memcmp(line + i, word, n) != 0) continue;
    if (i + n == length || is_separator(line[i + n])) return i + n;
  }
  return -1;
}

// N of a "word N" field of the line, 0 when there is none.
uint64_t field_value(const char* line, int length, const char* word, uint64_t max) {
  int at = after_word(line, length, word);
  if (at < 0 || at >= length || !is_separator(line[at])) return 0;
  uint64_t value = 0;
  for (int i = at + 1; i < length && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
    if (value > max) return max;
  }
  return value;
}

// Reads the clock fields at their fixed places and the budget they give.
void set_uci_time_budget(const char* line, int length, int side, int32_t overhead_ms, SearchLimits& limits) {
  limits.budget_ms = UNSET_BUDGET;
  if (length > 4 && line[3] == 'i' && line[4] == 'n') {
    limits.budget_ms = INFINITE_BUDGET;
    limits.infinite = 1;
  }
  scan_keyword(line, length, "mo", MOVETIME_NUMBER_OFFSET, limits.uci_movetime);
  scan_keyword(line, length, "wt", TIME_NUMBER_OFFSET, limits.uci_wtime);
  scan_keyword(line, length, "wi", INC_NUMBER_OFFSET, limits.uci_winc);
  scan_keyword(line, length, "bt", TIME_NUMBER_OFFSET, limits.uci_btime);
  scan_keyword(line, length, "bi", INC_NUMBER_OFFSET, limits.uci_binc);
  if (limits.uci_movetime == 0 && limits.budget_ms == UNSET_BUDGET)
    limits.budget_ms = side == WHITE ? budget_from_clock(limits.uci_wtime, limits.uci_winc, overhead_ms)
                                     : budget_from_clock(limits.uci_btime, limits.uci_binc, overhead_ms);
  if (limits.uci_movetime > 0) limits.budget_ms = limits.uci_movetime;
  if (limits.infinite) limits.budget_ms = INFINITE_BUDGET;
  const int32_t clock = side == WHITE ? limits.uci_wtime : limits.uci_btime;
  limits.clock_left_ms = clock > overhead_ms ? clock - (overhead_ms > 0 ? overhead_ms : 0) : 0;
}

// Reads the limits of the line that are not clock fields. A search limited
// by depth, nodes or mate alone runs without a time limit; a ponder search
// runs without one until "ponderhit", and then with the budget of the line.
void read_search_limits(const char* line, int length, SearchLimits& limits) {
  const int depth = static_cast<int>(field_value(line, length, "depth", MAX_SEARCH_DEPTH_LIMIT + 1));
  limits.depth = depth >= 1 && depth <= MAX_SEARCH_DEPTH_LIMIT ? depth : 0;
  limits.nodes = field_value(line, length, "nodes", MAX_GO_NODES);
  limits.mate = static_cast<int>(field_value(line, length, "mate", MAX_GO_MATE));
  if ((limits.depth || limits.nodes || limits.mate) && limits.budget_ms == 0) limits.budget_ms = NO_TIME_LIMIT;
  limits.pondering = after_word(line, length, "ponder") >= 0;
  limits.ponder_budget_ms = limits.budget_ms;
  if (limits.pondering) limits.budget_ms = NO_TIME_LIMIT;
}

bool is_go_keyword(const char* word, int length) {
  static const char* const KEYWORDS[] = {"wtime", "btime", "winc", "binc", "movestogo", "depth", "nodes",
                                         "mate", "movetime", "infinite", "ponder", "searchmoves"};
  for (const char* keyword : KEYWORDS)
    if (static_cast<int>(strlen(keyword)) == length && memcmp(word, keyword, length) == 0) return true;
  return false;
}

bool already_listed(const SearchLimits& limits, const Move& move) {
  for (int i = 0; i < limits.searchmove_count; ++i)
    if (same_move(limits.searchmoves[i], move)) return true;
  return false;
}

// The legal moves named after "searchmoves", up to the next keyword; illegal
// ones are passed over.
void read_search_moves(const char* line, int length, const Position& pos, SearchLimits& limits) {
  limits.searchmove_count = 0;
  int at = after_word(line, length, "searchmoves");
  if (at < 0) return;
  while (at < length) {
    while (at < length && is_separator(line[at])) ++at;
    const int start = at;
    while (at < length && !is_separator(line[at])) ++at;
    const int word_length = at - start;
    if (word_length == 0) break;
    if (is_go_keyword(line + start, word_length)) break;
    if (word_length >= MOVE_TEXT_SIZE) continue;
    char text[MOVE_TEXT_SIZE] = {0};
    memcpy(text, line + start, word_length);
    const int index = match_move_text(text, pos);
    if (index >= 0 && !already_listed(limits, shared_move_list[index]))
      limits.searchmoves[limits.searchmove_count++] = shared_move_list[index];
  }
}

int32_t low_word(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

SearchLimits read_go_line(const char* line, const Position& pos, int32_t overhead_ms, int lines) {
  const int length = static_cast<int>(strlen(line));
  SearchLimits limits = no_limits();
  limits.lines = lines;
  set_uci_time_budget(line, length, pos.side, overhead_ms, limits);
  read_search_limits(line, length, limits);
  start_deadline(limits, limits.budget_ms);
  read_search_moves(line, length, pos, limits);
  return limits;
}

bool go_asks_for_analysis(const SearchLimits& limits) {
  const bool clock = limits.uci_wtime > 0 || limits.uci_btime > 0 || limits.uci_movetime > 0;
  const bool limit = limits.depth > 0 || limits.nodes > 0;
  return limits.infinite || limits.pondering || limits.searchmove_count > 0 || limits.mate > 0 || (limit && !clock);
}

void log_time_settings(FILE* log, const SearchLimits& limits) {
  fprintf(log, "{additional infos}\n");
  fprintf(log, "Timesettings: \n");
  fprintf(log, "calctime: %d\n", low_word(limits.budget_ms));
  fprintf(log, "search_time 2 (search-start): %d\n", low_word(limits.deadline - clock_ms()));
  fprintf(log, "white time: %d\n", limits.uci_wtime);
  fprintf(log, "black time: %d\n", limits.uci_btime);
  fprintf(log, "white inc time: %d\n", limits.uci_winc);
  fprintf(log, "black inc time: %d\n", limits.uci_binc);
  fflush(log);
}

}  // namespace zolt
