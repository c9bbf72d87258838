#pragma once

#include <cstdint>

namespace zolt {

// The options "MultiPV" (lines per depth) and "Move Overhead" (ms).
extern int multipv;
extern int32_t move_overhead_ms;

// The UCI loop, entered for good by the console command "uci". Returns when
// the interface sends "quit" or closes the input.
void run_uci_loop();

}  // namespace zolt
