// Static exchange evaluation: what the side making a capture wins or loses
// on its square once every piece that can join in has taken, the cheapest
// first, each side free to stop when taking again would lose.
#pragma once

#include "position/board.h"

namespace zolt {

// Piece values of the exchange, by piece type (EMPTY .. KING).
constexpr int SEE_VALUE[KING + 1] = {0, 100, 320, 330, 500, 900, 20000};

// The material the side to move gains by the exchange that move starts
// (a quiet move: what it loses when the piece is taken on its square).
int static_exchange(const Position& pos, const Move& move);

// static_exchange(pos, move) >= threshold, without the exchange where the
// capture alone decides it: taking loses at most the taker, so a capture
// is worth at least its victim less its taker.
bool exchange_at_least(const Position& pos, const Move& move, int threshold);

}  // namespace zolt
