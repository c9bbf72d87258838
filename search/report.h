// The search's two doors to the world, both handed in by the front end: the
// poll for input waiting while it thinks, and the reports of what it found.
// The base class reads no input and reports nothing (zolt bench, tests).
#pragma once

#include "position/board.h"
#include "search/search_state.h"

namespace zolt {

// What a line that arrived during a search asks of it.
enum class InputEvent {
  NONE,       // nothing waiting, or a line that leaves the search alone
  STOP,       // stop now (the line may be left for the front end to execute)
  PONDERHIT,  // the move pondered on was played: search on with the clock
};

class SearchReporter {
 public:
  virtual ~SearchReporter() = default;

  // Non-blocking: looks at the first line waiting, if any.
  virtual InputEvent poll_input() { return InputEvent::NONE; }
  // Blocks until a line (or the end of input) waits; for a search that has
  // finished its iterations but must not answer yet.
  virtual void wait_for_input() {}

  // Every so many nodes while the search runs: the current root move, or
  // the console's progress line.
  virtual void periodic(const SearchState&) {}
  // A completed depth: its number as shown, its score and the aspiration
  // window the next depth starts with; the lines are s.root_pv, or with
  // several lines s.root_lines.
  virtual void depth_done(const SearchState&, const Position&, int, int, int, int) {}
  // An aspiration window missed: searched again with the full window.
  virtual void fail_high(int /*beta*/, int /*v*/, int /*depth*/) {}
  virtual void fail_low(int /*alpha*/, int /*v*/, int /*depth*/) {}
  // The search's answer (UCI): the move and the reply it expects (from 0
  // when there is none); `searched` is false when no depth was started.
  virtual void best_move(const SearchState&, const Move&, const Move&, bool) {}
};

}  // namespace zolt
