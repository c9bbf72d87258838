/*
 * Resets SearchState at two strengths: clear_for_search zeroes counters, best moves and lines
 * before each search, and the killers only when asked. forget_everything zeroes the whole record
 * and keeps only its reporter.
 */
#include "search/search_state.h"

#include <cstring>
#include <type_traits>

#include "position/state.h"

namespace zolt {

void clear_for_search(SearchState& s, bool keep_killers) {
  s.stop_search = 0;
  s.search_nodes = 0;
  s.qs_nodes = 0;
  s.first_move_cutoffs = s.other_cutoffs = s.null_move_calls = s.null_move_cutoffs = 0;
  s.root_best_move = Move{};
  s.saved_best_move = Move{};
  s.completed_pv.count = 0;
  s.root_line_count = 0;
  s.excluded_root_move_count = 0;
  s.seldepth = 0;
  if (keep_killers) return;
  for (int i = 0; i < MAX_PLY; ++i) s.killer1[i] = s.killer2[i] = s.mate_killer[i] = Move{};
}

void forget_everything(SearchState& s) {
  SearchReporter* reporter = s.reporter;
  // Cleared in place: the record is too large for a temporary on the stack.
  static_assert(std::is_trivially_copyable_v<SearchState>, "zero bytes are an empty record");
  memset(&s, 0, sizeof s);
  // The limits become no_limits() rather than zero bytes, and the reporter that memset cleared is
  // put back.
  s.limits = no_limits();
  s.reporter = reporter;
  last_move_noisy = 0;
  ply = 0;
}

}  // namespace zolt
