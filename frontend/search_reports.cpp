/*
 * Implements the reporters and the input poll that a running search calls. The search polls the
 * shared input buffer through poll_input, which consumes a line or leaves it for the front end.
 * The search also calls periodic, depth_done, fail_high, fail_low and best_move on whichever
 * reporter it was given. UciReporter writes "info" and "bestmove" lines to standard output and
 * copies them to log_file when a log is open, while ConsoleReporter prints one table row per depth
 * and an overwritable progress line. Both front ends reuse the single SearchState returned by
 * front_end_search_state.
 */
#include "frontend/search_reports.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/config_log.h"
#include "frontend/notation.h"
#include "position/makemove.h"
#include "search/clock.h"
#include "search/input.h"
#include "search/tt.h"

namespace zolt {

namespace {

// Report lines wrap before every ninth move of a line, indented under the line column.
constexpr int MOVES_PER_REPORT_ROW = 9;
// Wrapped rows line up under the first move: "%3d " (4) + "%11d" (11) + " " (1) + "%6.2f" (6) +
// "%6.2f " (7) make 29 columns for a reply row with a non-mate score.
constexpr int REPLY_INDENT = 29;
// Analysis rows print the time as "%7.2f ", one column wider, so their moves start at column 30.
constexpr int ANALYSIS_INDENT = 30;

// Keeps only the low 32 bits of the count, read as a signed value so it fits a "%d" field.
int32_t low_word(uint64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

int64_t elapsed_ms(const SearchState& s) { return clock_ms() - s.search_start; }

// Nodes per second; 0 while no millisecond has passed.
double nodes_per_second(const SearchState& s, int64_t t) { return t > 0 ? s.search_nodes * 1000.0 / t : 0.0; }

// Relies on every promotion kind being numbered above KIND_EN_PASSANT.
bool is_promotion(int kind) { return kind > KIND_EN_PASSANT; }

// The upper-case letter for white promotions, lower-case for black.
char promotion_piece_char(int kind) {
  // Any kind without a case yields 0, so callers can use the result directly as the condition that
  // decides whether to print a letter.
  switch (kind) {
    case 7: return 'Q';
    case 17: return 'q';
    case 8: return 'R';
    case 18: return 'r';
    case 9: return 'B';
    case 19: return 'b';
    case 10: return 'N';
    case 20: return 'n';
    default: return 0;
  }
}

// ---- input ----

bool starts_with(const char* text, int length, const char* prefix) {
  // The peeked line is given by pointer and length, so the comparison is bounded by length rather
  // than by a terminator.
  const int n = static_cast<int>(strlen(prefix));
  return length >= n && memcmp(text, prefix, n) == 0;
}

// The command word of the line is exactly word.
bool word_is(const char* text, int length, const char* word) {
  const int n = static_cast<int>(strlen(word));
  // For example, "isready" matches "isready" and "isready x" but not "isreadyx".
  return starts_with(text, length, word) && (length == n || text[n] == ' ' || text[n] == '\t');
}

void log_received(const char* text, int length) {
  if (!log_file) return;
  fprintf(log_file, ">>> RECEIVED FROM GUI >>> ");
  fprintf(log_file, "%.*s\n", length, text);
  fflush(log_file);
}

// ---- UCI reports ----

void print_uci_score(int v) {
  if (!is_mate_score(v))
    printf("score cp %d ", v);
  else if (v > 0)
    printf("score mate %d ", mate_moves(v));
  else
    printf("score mate -%d ", mate_moves(v));
}

// Writes to log_file without a null check; its only caller, log_info_line, has already returned
// when no log is open.
void log_uci_score(int v) {
  if (!is_mate_score(v))
    fprintf(log_file, "score cp %d", v);
  else if (v > 0)
    fprintf(log_file, "score mate %d ", mate_moves(v));
  else
    fprintf(log_file, "score mate -%d ", mate_moves(v));
}

// line_number is the MultiPV line's number, 0 for a search of one line
// (which prints no "multipv" field).
void print_info_line(const SearchState& s, int reported_depth, int v, int64_t t, const PvLine& line,
                     int line_number) {
  // Fields go out in the order depth, seldepth, nodes, nps, multipv, score, hashfull, time, pv;
  // hashfull appears only while the table is in use.
  printf("info depth %d ", reported_depth);
  printf("seldepth %d ", s.seldepth);
  printf("nodes %" PRIu64 " ", s.search_nodes);
  printf("nps %.0f ", nodes_per_second(s, t));
  if (line_number > 0) printf("multipv %d ", line_number);
  print_uci_score(v);
  if (table_in_use()) printf("hashfull %d ", table_fill_per_mille());
  printf("time %d pv ", static_cast<int>(t));
  for (int i = 0; i < line.count; ++i) {
    const Move& m = line.moves[i];
    print_square(m.from);
    print_square(m.to);
    if (is_promotion(m.kind)) print_promotion_letter(m.kind);
    printf(" ");
  }
  printf("\n");
  // Flushing lets the interface see each line while the search goes on.
  fflush(stdout);
}

// The log copy repeats the nps and time of the line it copies.
void log_info_line(const SearchState& s, int reported_depth, int v, int alpha, int beta, int64_t t,
                   const PvLine& line, int line_number) {
  // Unlike the line sent to the interface, the log copy also records the window bounds alpha and
  // beta.
  if (!log_file) return;
  fprintf(log_file, "<<< SENT TO GUI <<< ");
  fprintf(log_file, "depth %d ", reported_depth);
  fprintf(log_file, "nps %.0f ", nodes_per_second(s, t));
  fprintf(log_file, "infos alpha beta: ");
  fprintf(log_file, "\nalpha: %d", alpha);
  fprintf(log_file, "\nbeta: %d\n", beta);
  if (line_number > 0) fprintf(log_file, "multipv %d ", line_number);
  log_uci_score(v);
  fprintf(log_file, " time %d", static_cast<int>(t));
  fprintf(log_file, " pv ");
  for (int i = 0; i < line.count; ++i) {
    const Move& m = line.moves[i];
    log_square(m.from);
    log_square(m.to);
    if (is_promotion(m.kind)) log_promotion_letter(m.kind);
    fprintf(log_file, " ");
  }
  fprintf(log_file, "\n");
  fflush(log_file);
}

void log_statistics_and_bestmove(const SearchState& s, const Move& best, const Move& reply, bool searched) {
  if (!log_file) return;
  fprintf(log_file, "\n{additional infos} ");
  // Both node counts pass through low_word, so only their low 32 bits are logged.
  fprintf(log_file, "search nodes %d\n", low_word(s.search_nodes));
  fprintf(log_file, "QS-nodes: %d\n", low_word(s.qs_nodes));
  fprintf(log_file, "null move calls: %d\n", s.null_move_calls);
  fprintf(log_file, "null move cut-off: %d\n", s.null_move_cutoffs);
  fprintf(log_file, "first moves beta nodes: %d\n", s.first_move_cutoffs);
  fprintf(log_file, "other beta-cutoffs: %d\n", s.other_cutoffs);
  if (searched) {
    const int cutoffs = s.first_move_cutoffs + s.other_cutoffs;
    // The share of cutoffs made by the first move: 90 first-move and 10 other cutoffs give 0.9.
    // With no cutoffs at all it logs 0 instead of dividing by zero.
    fprintf(log_file, "cut-off ratio %f\n", cutoffs > 0 ? static_cast<double>(s.first_move_cutoffs) / cutoffs : 0.0);
  }
  fprintf(log_file, "<<< SENT TO GUI <<< ");
  fprintf(log_file, "bestmove ");
  log_square(best.from);
  log_square(best.to);
  if (is_promotion(best.kind)) log_promotion_letter(best.kind);
  // A reply whose from square is 0 means there is no ponder move, so the field is left out.
  if (reply.from != 0) {
    fprintf(log_file, " ponder ");
    log_square(reply.from);
    log_square(reply.to);
    if (is_promotion(reply.kind)) log_promotion_letter(reply.kind);
  }
  fprintf(log_file, "\n");
  fflush(log_file);
}

// ---- console reports ----

void print_report_line(const Position& pos, const PvLine& line, int count, int indent, bool mark_black_to_move) {
  // Each printed move is played on the copy, so every following move is written from the position
  // it arises in.
  Position copy = pos;
  if (mark_black_to_move && copy.side == BLACK) printf("... ");
  for (int i = 0; i < count; ++i) {
    // After every nine moves (at indices 9, 18, …) a new row starts, padded to the indent by
    // "%*s".
    if (i > 0 && i % MOVES_PER_REPORT_ROW == 0) printf("\n%*s", indent, "");
    print_report_notation_move(copy, line.moves[i]);
  }
  // The copy is discarded anyway, but its moves are still taken back so that any state make_move
  // keeps outside the copy stays balanced.
  for (int i = 0; i < count; ++i) unmake_move(copy);
}

}  // namespace

InputEvent poll_input() {
  if (!input_available()) return InputEvent::NONE;
  const char* text;
  const int length = input_peek_line(&text);
  // A negative length means no complete line is waiting; this counts as a stop only once the input
  // has ended.
  if (length < 0) return input_at_end() ? InputEvent::STOP : InputEvent::NONE;
  // Lines the front end must still execute are left in the buffer.
  if (starts_with(text, length, "pos") || word_is(text, length, "quit")) return InputEvent::STOP;

  // Only lines this poll consumes are logged here; lines left in the buffer are logged by the UCI
  // loop when it reads them.
  log_received(text, length);
  const bool stop = length == 0 || starts_with(text, length, "sto") || starts_with(text, length, "top") ||
                    starts_with(text, length, "exi");
  const bool ready_query = word_is(text, length, "isready");
  const bool ponder_hit = word_is(text, length, "ponderhit");
  // All tests read text before the line is taken from the buffer.
  input_take_line();
  if (ready_query) {
    printf("readyok\n");
    fflush(stdout);
  }
  if (stop) return InputEvent::STOP;
  return ponder_hit ? InputEvent::PONDERHIT : InputEvent::NONE;
}

void InputReporter::wait_for_input() { input_wait_line(); }

void print_currmove_info(const SearchState& s) {
  // Before the first root move of a MultiPV pass no root move is under way.
  if (s.current_move_number == 0) return;
  printf("info depth %d ", s.iteration_depth);
  printf("nodes %" PRIu64 " ", s.search_nodes);
  print_uci_score(s.uci_last_score);
  printf("nps %.0f ", nodes_per_second(s, elapsed_ms(s)));
  printf("currmove ");
  print_square(s.current_root_move.from);
  print_square(s.current_root_move.to);
  if (const char c = promotion_piece_char(s.current_root_move.kind)) printf("%c", c);
  printf(" currmovenumber %d", s.current_move_number);
  printf("\n");
  fflush(stdout);
}

// The time is measured once, so every MultiPV line of one depth reports the same time; these lines
// are numbered from 1.
void UciReporter::depth_done(const SearchState& s, const Position&, int depth, int v, int alpha, int beta) {
  const int64_t t = elapsed_ms(s);
  if (s.root_line_count == 0) {
    print_info_line(s, depth, v, t, s.root_pv, 0);
    log_info_line(s, depth, v, alpha, beta, t, s.root_pv, 0);
    return;
  }
  for (int i = 0; i < s.root_line_count; ++i) {
    print_info_line(s, depth, s.root_lines[i].score, t, s.root_lines[i].pv, i + 1);
    log_info_line(s, depth, s.root_lines[i].score, alpha, beta, t, s.root_lines[i].pv, i + 1);
  }
}

// Fail-high and fail-low events reach only the log; nothing is sent to the interface.
void UciReporter::fail_high(int beta, int v, int depth) {
  if (!log_file) return;
  fprintf(log_file, "\nfail high: beta: %d, value: %d, depth: %d\n", beta, v, depth);
  fflush(log_file);
}

void UciReporter::fail_low(int alpha, int v, int depth) {
  if (!log_file) return;
  fprintf(log_file, "\nfail low: alpha: %d, value: %d, depth: %d\n", alpha, v, depth);
  fflush(log_file);
}

void UciReporter::best_move(const SearchState& s, const Move& best, const Move& reply, bool searched) {
  printf("bestmove ");
  print_square(best.from);
  print_square(best.to);
  if (is_promotion(best.kind)) print_promotion_letter(best.kind);
  if (reply.from != 0) {
    printf(" ponder ");
    print_square(reply.from);
    print_square(reply.to);
    if (is_promotion(reply.kind)) print_promotion_letter(reply.kind);
  }
  printf("\n");
  fflush(stdout);
  // The log copy follows the line on standard output, together with the search counters.
  log_statistics_and_bestmove(s, best, reply, searched);
}

// Ends with "\r" and no newline, so the next progress line or table row overwrites it in place.
void print_progress_line(const SearchState& s) {
  printf("%3d ", s.iteration_depth);
  printf("%11d", low_word(s.search_nodes));
  printf(" ");
  // The score is in hundredths, so 35 prints as 0.35.
  printf("%6.2f", s.last_improving_score / 100.0);
  printf("%7.2f ", elapsed_ms(s) / 1000.0);
  print_square(s.root_pv.moves[0].from);
  print_square(s.root_pv.moves[0].to);
  if (const char c = promotion_piece_char(s.root_best_move.kind)) printf("%c", c);
  if (s.iteration_depth > 3) {
    // Ten blanks erase what a longer previous line left behind, and ten backspaces return the
    // cursor before "[n/m]" is written.
    printf("          \b\b\b\b\b\b\b\b\b\b");
    printf(" [%d/%d]", s.current_move_number, s.root_move_count);
  }
  printf("\r");
  fflush(stdout);
}

void ConsoleReporter::depth_done(const SearchState& s, const Position& pos, int depth, int v, int, int) {
  printf("%3d ", depth);
  printf("%11d", low_word(s.search_nodes));
  printf(" ");
  // A mate is shown as three blanks and then, for example, "+M3" in the score column.
  if (is_mate_score(v)) {
    printf("   ");
    printf(v > 0 ? "+" : "-");
    printf("M%d", mate_moves(v));
  } else {
    printf("%6.2f", v / 100.0);
  }
  const double seconds = elapsed_ms(s) / 1000.0;
  if (analysis_)
    printf("%7.2f ", seconds);
  else
    printf("%6.2f ", seconds);
  // At depth 1 the analysis shows only the root move.
  const int count = analysis_ && depth == 1 ? 1 : s.root_pv.count;
  print_report_line(pos, s.root_pv, count, analysis_ ? ANALYSIS_INDENT : REPLY_INDENT, analysis_);
  printf("\n");
  fflush(stdout);
}

void UciReporter::periodic(const SearchState& s) { print_currmove_info(s); }

void ConsoleReporter::periodic(const SearchState& s) { print_progress_line(s); }

// A function-local static: it is created on first use and both front ends receive the same object
// for the whole run.
SearchState& front_end_search_state() {
  static SearchState state;
  return state;
}

}  // namespace zolt
