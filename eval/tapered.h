// The full search's evaluation: material, piece squares, pawn structure and
// passed pawns, mobility, king safety and a few more terms, each with a
// middle-game and an endgame weight (eval/params.h), blended by the material
// still on the board, with the endgame part scaled down in drawish endings.
#pragma once

#include "eval/params.h"
#include "position/board.h"

namespace zolt {

constexpr int MAX_PHASE = 24;          // knights and bishops 1, rooks 2, queens 4
constexpr int NORMAL_SCALE = 64;       // the endgame part's scale when nothing is drawish

// What the evaluation of one position is made of, white's view: for every
// weight, how often it counts (white's count less black's), the phase and the
// endgame scale. The evaluation is the blend of the sums of count × weight.
struct EvalTrace {
  int phase;           // 0 (kings and pawns) .. MAX_PHASE
  int scale;           // 0 .. NORMAL_SCALE
  bool known_draw;     // too little material to mate: the evaluation is 0
  int16_t count[PARAM_COUNT];
};

// The side to move's evaluation, in centipawns.
int evaluate_tapered(const Position& pos);
// White's evaluation with the weights given (the tuner's view).
int evaluate_with_weights(const Position& pos, const Weight* weights);
// Fills `trace` for pos.
void trace_evaluation(const Position& pos, EvalTrace& trace);
// The blend of a middle-game and an endgame sum.
inline int blend(int mg, int eg, int phase, int scale) {
  return (mg * phase + eg * (MAX_PHASE - phase) * scale / NORMAL_SCALE) / MAX_PHASE;
}

}  // namespace zolt
