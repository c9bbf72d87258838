// The weights of the full search's evaluation: where each term's weights
// sit in one flat array, and the array itself (eval/params.cpp, written by
// the tuner in tools/tuning). Every weight has a middle-game and an endgame
// part; the evaluation blends the two sums by the material on the board.
#pragma once

#include <cstdint>

namespace zolt {

struct Weight {
  int16_t mg;
  int16_t eg;
};

constexpr int SQUARES = 64;
constexpr int KNIGHT_MOBILITY_COUNT = 9;
constexpr int BISHOP_MOBILITY_COUNT = 14;
constexpr int ROOK_MOBILITY_COUNT = 15;
constexpr int QUEEN_MOBILITY_COUNT = 28;

// The first index of each term. Squares are seen from the side that owns the
// piece: index 0 is its a8 (the far corner on the queen's side), 63 its h1.
// Ranks of pawns count from the owner's side: index 1 is its second rank.
enum ParamIndex : int {
  MATERIAL_PARAMS = 0,                                        // [5] pawn, knight, bishop, rook, queen
  SQUARE_PARAMS = MATERIAL_PARAMS + 5,                        // [6][64] pawn .. king
  PASSED_PAWN_PARAMS = SQUARE_PARAMS + 6 * SQUARES,           // [8] by rank
  PASSED_FREE_PARAMS = PASSED_PAWN_PARAMS + 8,                // [8] by rank, nothing on the way
  PASSED_OWN_KING_PARAM = PASSED_FREE_PARAMS + 8,             // per square of distance, times the rank's weight
  PASSED_THEIR_KING_PARAM,                                    // the same, for the other side's king
  DOUBLED_PAWN_PARAM,                                         // a pawn with one of its own ahead on its file
  ISOLATED_PAWN_PARAM,                                        // no pawn of its own on the files beside it
  BACKWARD_PAWN_PARAM,                                        // cannot be guarded by a pawn and its stop square is hit
  PROTECTED_PAWN_PARAM,                                       // guarded by a pawn of its own
  KNIGHT_MOBILITY_PARAMS,                                     // [9] by squares reached
  BISHOP_MOBILITY_PARAMS = KNIGHT_MOBILITY_PARAMS + KNIGHT_MOBILITY_COUNT,  // [14]
  ROOK_MOBILITY_PARAMS = BISHOP_MOBILITY_PARAMS + BISHOP_MOBILITY_COUNT,    // [15]
  QUEEN_MOBILITY_PARAMS = ROOK_MOBILITY_PARAMS + ROOK_MOBILITY_COUNT,       // [28]
  KING_SHIELD_NEAR_PARAM = QUEEN_MOBILITY_PARAMS + QUEEN_MOBILITY_COUNT,    // own pawn just before the king
  KING_SHIELD_FAR_PARAM,                                      // own pawn two ranks before it
  KING_OPEN_FILE_PARAM,                                       // no own pawn on the king's file or one beside it
  KING_ZONE_ATTACK_PARAMS,                                    // [4] knight .. queen: squares by the king it hits
  BISHOP_PAIR_PARAM = KING_ZONE_ATTACK_PARAMS + 4,
  ROOK_OPEN_FILE_PARAM,                                       // no pawn on its file
  ROOK_HALF_OPEN_FILE_PARAM,                                  // only the other side's pawns on its file
  TEMPO_PARAM,                                                // the side to move
  KING_DANGER_PARAM,   // the square of an attack's weight on the king's squares, two pieces or more
  PAWN_THREAT_PARAMS,                                         // [4] a pawn hits a knight .. queen
  MINOR_THREAT_PARAMS = PAWN_THREAT_PARAMS + 4,               // [5] a knight or bishop hits a pawn .. queen
  ROOK_THREAT_PARAMS = MINOR_THREAT_PARAMS + 5,               // [4] a rook hits a pawn, knight, bishop, queen
  HANGING_PIECE_PARAM = ROOK_THREAT_PARAMS + 4,               // a piece (not a pawn) hit and not guarded
  MOPUP_EDGE_PARAM,    // against a bare king: its distance from the centre
  MOPUP_CLOSE_PARAM,   // against a bare king: how near the kings stand (7 less their distance)
  PARAM_COUNT
};

// A named run of weights, for the tuner's source output and the console's
// term-by-term view. `row` is how many weights it writes on a line.
struct ParamGroup {
  const char* name;
  int start;
  int count;
  int row;
};

inline constexpr ParamGroup PARAM_GROUPS[] = {
    {"material", MATERIAL_PARAMS, 5, 5},
    {"pawn squares", SQUARE_PARAMS + 0 * SQUARES, SQUARES, 8},
    {"knight squares", SQUARE_PARAMS + 1 * SQUARES, SQUARES, 8},
    {"bishop squares", SQUARE_PARAMS + 2 * SQUARES, SQUARES, 8},
    {"rook squares", SQUARE_PARAMS + 3 * SQUARES, SQUARES, 8},
    {"queen squares", SQUARE_PARAMS + 4 * SQUARES, SQUARES, 8},
    {"king squares", SQUARE_PARAMS + 5 * SQUARES, SQUARES, 8},
    {"passed pawn", PASSED_PAWN_PARAMS, 8, 8},
    {"passed pawn, free path", PASSED_FREE_PARAMS, 8, 8},
    {"passed pawn, own king distance", PASSED_OWN_KING_PARAM, 1, 1},
    {"passed pawn, their king distance", PASSED_THEIR_KING_PARAM, 1, 1},
    {"doubled pawn", DOUBLED_PAWN_PARAM, 1, 1},
    {"isolated pawn", ISOLATED_PAWN_PARAM, 1, 1},
    {"backward pawn", BACKWARD_PAWN_PARAM, 1, 1},
    {"protected pawn", PROTECTED_PAWN_PARAM, 1, 1},
    {"knight mobility", KNIGHT_MOBILITY_PARAMS, KNIGHT_MOBILITY_COUNT, 8},
    {"bishop mobility", BISHOP_MOBILITY_PARAMS, BISHOP_MOBILITY_COUNT, 8},
    {"rook mobility", ROOK_MOBILITY_PARAMS, ROOK_MOBILITY_COUNT, 8},
    {"queen mobility", QUEEN_MOBILITY_PARAMS, QUEEN_MOBILITY_COUNT, 8},
    {"king shield, near", KING_SHIELD_NEAR_PARAM, 1, 1},
    {"king shield, far", KING_SHIELD_FAR_PARAM, 1, 1},
    {"king on an open file", KING_OPEN_FILE_PARAM, 1, 1},
    {"king zone attacks", KING_ZONE_ATTACK_PARAMS, 4, 4},
    {"bishop pair", BISHOP_PAIR_PARAM, 1, 1},
    {"rook on an open file", ROOK_OPEN_FILE_PARAM, 1, 1},
    {"rook on a half-open file", ROOK_HALF_OPEN_FILE_PARAM, 1, 1},
    {"tempo", TEMPO_PARAM, 1, 1},
    {"king danger", KING_DANGER_PARAM, 1, 1},
    {"pawn hits a piece", PAWN_THREAT_PARAMS, 4, 4},
    {"minor piece hits", MINOR_THREAT_PARAMS, 5, 5},
    {"rook hits", ROOK_THREAT_PARAMS, 4, 4},
    {"hanging piece", HANGING_PIECE_PARAM, 1, 1},
    {"bare king, distance from the centre", MOPUP_EDGE_PARAM, 1, 1},
    {"bare king, kings near", MOPUP_CLOSE_PARAM, 1, 1},
};
inline constexpr int PARAM_GROUP_COUNT = sizeof PARAM_GROUPS / sizeof PARAM_GROUPS[0];

// The tuned weights (eval/params.cpp).
extern const Weight EVAL_WEIGHTS[PARAM_COUNT];

}  // namespace zolt
