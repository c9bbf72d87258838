// The full search's evaluation. One walk over the position names every term
// that counts and how often; the engine adds the weights as it goes, the
// tuner records the counts. So the evaluation the search uses and the one
// the tuner fits are the same code.
#include "eval/tapered.h"

#include <cstring>

#include "position/occupancy.h"

namespace zolt {

namespace {

constexpr Bitboard FILE_A = 0x0101010101010101ULL;
constexpr Bitboard FILE_H = FILE_A << 7;

constexpr int PHASE_OF[KING + 1] = {0, 0, 1, 1, 2, 4, 0};

constexpr int OPPOSITE_BISHOPS_SCALE = 32;
constexpr int NO_PAWNS_SMALL_EDGE_SCALE = 16;
// Without pawns, a lead of less than this in pieces rarely wins.
constexpr int SMALL_PIECE_EDGE = 400;
constexpr int PIECE_WORTH[KING + 1] = {0, 100, 300, 300, 500, 900, 0};

// Sets by square (bit index 0 = a8) and side (0 white, 1 black).
struct PawnMasks {
  Bitboard file[8];
  Bitboard beside[8];         // the files left and right of a file
  Bitboard ahead[2][64];      // the squares in front on the same file
  Bitboard passage[2][64];    // in front on the same file and the files beside
  Bitboard support[2][64];    // the files beside, on the same rank or behind
  constexpr PawnMasks() : file(), beside(), ahead(), passage(), support() {
    for (int f = 0; f < 8; ++f) file[f] = FILE_A << f;
    for (int f = 0; f < 8; ++f) beside[f] = (f > 0 ? file[f - 1] : 0) | (f < 7 ? file[f + 1] : 0);
    for (int i = 0; i < 64; ++i) {
      const int row = i / 8, f = i % 8;
      for (int j = 0; j < 64; ++j) {
        const int r = j / 8;
        const Bitboard b = Bitboard{1} << j;
        const bool same_file = j % 8 == f, next_file = (j % 8 == f - 1 || j % 8 == f + 1);
        // White moves towards row 0, black towards row 7.
        if (r < row && same_file) ahead[0][i] |= b;
        if (r > row && same_file) ahead[1][i] |= b;
        if (r < row && (same_file || next_file)) passage[0][i] |= b;
        if (r > row && (same_file || next_file)) passage[1][i] |= b;
        if (r >= row && next_file) support[0][i] |= b;
        if (r <= row && next_file) support[1][i] |= b;
      }
    }
  }
};
constexpr PawnMasks masks{};

Bitboard pawn_attacks(Bitboard pawns, int side) {
  if (side == 0) return ((pawns & ~FILE_A) >> 9) | ((pawns & ~FILE_H) >> 7);
  return ((pawns & ~FILE_A) << 7) | ((pawns & ~FILE_H) << 9);
}

// The squares a slider on s reaches along directions first .. first + 3.
Bitboard slider_reach(Square s, int first, Bitboard occupied) {
  Bitboard reach = 0;
  for (int d = first; d < first + 4; ++d) {
    const Bitboard line = occupancy_tables.ray[s][d];
    const Bitboard blockers = line & occupied;
    if (!blockers) {
      reach |= line;
      continue;
    }
    const Square blocker = occupancy_tables.square_of[nearest_bit(blockers, KING_DIRECTIONS[d])];
    reach |= line & ~occupancy_tables.ray[blocker][d];
  }
  return reach;
}

Bitboard piece_reach(int type, Square s, Bitboard occupied) {
  switch (type) {
    case KNIGHT: return occupancy_tables.reach[KNIGHT][s];
    case BISHOP: return slider_reach(s, 4, occupied);
    case ROOK: return slider_reach(s, 0, occupied);
    default: return slider_reach(s, 0, occupied) | slider_reach(s, 4, occupied);
  }
}

int own_index(int bit, int side) { return side == 0 ? bit : bit ^ 56; }
int own_rank(int bit, int side) { return side == 0 ? 7 - bit / 8 : bit / 8; }
int distance(int a, int b) { return occupancy_tables.distance[a][b]; }
int lowest_bit(Bitboard b) { return __builtin_ctzll(b); }

constexpr int MOBILITY_START[KING + 1] = {0, 0, KNIGHT_MOBILITY_PARAMS, BISHOP_MOBILITY_PARAMS,
                                          ROOK_MOBILITY_PARAMS, QUEEN_MOBILITY_PARAMS, 0};
constexpr int MOBILITY_COUNT[KING + 1] = {0, 0, KNIGHT_MOBILITY_COUNT, BISHOP_MOBILITY_COUNT,
                                          ROOK_MOBILITY_COUNT, QUEEN_MOBILITY_COUNT, 0};

// The terms that depend on the pawns alone: their material, squares and
// structure. Fills `passed` with the passed pawns of `side`.
template <class Sink>
void pawn_structure(const Position& pos, int side, int sign, Sink& sink, Bitboard& passed) {
  const Bitboard ours = pos.pieces[side][PAWN], theirs = pos.pieces[1 - side][PAWN];
  const Bitboard guarded = pawn_attacks(ours, side), hit = pawn_attacks(theirs, 1 - side);
  passed = 0;
  if (ours) sink.add(MATERIAL_PARAMS, sign * count_bits(ours));
  for (Bitboard set = ours; set; set &= set - 1) {
    const int i = lowest_bit(set), f = i % 8;
    const Bitboard b = Bitboard{1} << i;
    sink.add(SQUARE_PARAMS + own_index(i, side), sign);
    const bool doubled = masks.ahead[side][i] & ours;
    const bool isolated = !(masks.beside[f] & ours);
    if (doubled) sink.add(DOUBLED_PAWN_PARAM, sign);
    if (isolated) sink.add(ISOLATED_PAWN_PARAM, sign);
    if (guarded & b) sink.add(PROTECTED_PAWN_PARAM, sign);
    const int stop = side == 0 ? i - 8 : i + 8;
    if (!isolated && !(masks.support[side][i] & ours) && (hit >> stop & 1)) sink.add(BACKWARD_PAWN_PARAM, sign);
    if (doubled || (masks.passage[side][i] & theirs)) continue;
    sink.add(PASSED_PAWN_PARAMS + own_rank(i, side), sign);
    passed |= b;
  }
}

// What a passed pawn is worth beyond its rank: a free path, and the kings'
// distances to the square in front of it, more for an advanced pawn.
template <class Sink>
void passed_pawn_terms(const Position& pos, int side, int sign, Bitboard passed, Sink& sink) {
  const Bitboard occupied = all_occupied(pos);
  const int our_king = bit_index_of(side == 0 ? pos.white_king : pos.black_king);
  const int their_king = bit_index_of(side == 0 ? pos.black_king : pos.white_king);
  for (Bitboard set = passed; set; set &= set - 1) {
    const int i = lowest_bit(set), rank = own_rank(i, side);
    const int stop = side == 0 ? i - 8 : i + 8;
    if (!(masks.ahead[side][i] & occupied)) sink.add(PASSED_FREE_PARAMS + rank, sign);
    const int weight = rank > 2 ? rank - 2 : 0;
    if (!weight) continue;
    sink.add(PASSED_OWN_KING_PARAM, sign * weight * distance(our_king, stop));
    sink.add(PASSED_THEIR_KING_PARAM, sign * weight * distance(their_king, stop));
  }
}

// The squares each side's pieces hit, by the type of piece.
struct AttackMaps {
  Bitboard by_type[2][KING + 1];
  Bitboard all[2];
};

// What an attack on the king's squares weighs, per square hit, by the piece.
constexpr int KING_ATTACK_UNITS[KING + 1] = {0, 0, 2, 2, 3, 5, 0};
constexpr int KING_DANGER_DIVISOR = 16;
constexpr int KING_DANGER_MAX_UNITS = 60;

// The danger of an attack grows with the square of its weight: none unless
// two pieces or more take part.
int king_danger(int attackers, int units) {
  if (attackers < 2) return 0;
  if (units > KING_DANGER_MAX_UNITS) units = KING_DANGER_MAX_UNITS;
  return units * units / KING_DANGER_DIVISOR;
}

template <class Sink>
void piece_terms(const Position& pos, int side, int sign, Sink& sink, AttackMaps& maps) {
  const Bitboard occupied = all_occupied(pos);
  const Bitboard area = ~pos.occupied[side] & ~pawn_attacks(pos.pieces[1 - side][PAWN], 1 - side);
  const Square their_king = side == 0 ? pos.black_king : pos.white_king;
  const Bitboard zone = occupancy_tables.reach[KING][their_king] | square_bit(their_king);
  const Bitboard all_pawns = pos.pieces[0][PAWN] | pos.pieces[1][PAWN];
  const Square our_king = side == 0 ? pos.white_king : pos.black_king;
  maps.by_type[side][PAWN] = pawn_attacks(pos.pieces[side][PAWN], side);
  maps.by_type[side][KING] = occupancy_tables.reach[KING][our_king];
  maps.all[side] = maps.by_type[side][PAWN] | maps.by_type[side][KING];
  int attackers = 0, units = 0;
  for (int type = KNIGHT; type <= QUEEN; ++type) {
    maps.by_type[side][type] = 0;
    for (Bitboard set = pos.pieces[side][type]; set; set &= set - 1) {
      const int i = lowest_bit(set);
      const Bitboard reach = piece_reach(type, occupancy_tables.square_of[i], occupied);
      maps.by_type[side][type] |= reach;
      int moves = count_bits(reach & area);
      if (moves >= MOBILITY_COUNT[type]) moves = MOBILITY_COUNT[type] - 1;
      sink.add(MOBILITY_START[type] + moves, sign);
      const int attacks = reach & zone ? count_bits(reach & zone) : 0;
      if (attacks) {
        sink.add(KING_ZONE_ATTACK_PARAMS + type - KNIGHT, sign * attacks);
        ++attackers;
        units += KING_ATTACK_UNITS[type] * attacks;
      }
      if (type == ROOK) {
        const Bitboard file = masks.file[i % 8];
        if (!(file & all_pawns)) sink.add(ROOK_OPEN_FILE_PARAM, sign);
        else if (!(file & pos.pieces[side][PAWN])) sink.add(ROOK_HALF_OPEN_FILE_PARAM, sign);
      }
    }
  }
  if (count_bits(pos.pieces[side][BISHOP]) >= 2) sink.add(BISHOP_PAIR_PARAM, sign);
  const int danger = king_danger(attackers, units);
  if (danger) sink.add(KING_DANGER_PARAM, sign * danger);
  for (int type = KNIGHT; type <= QUEEN; ++type) maps.all[side] |= maps.by_type[side][type];
}

// The other side's pieces our pawns, minor pieces and rooks hit, and its
// pieces we hit that nothing of its own guards. Rooks hitting each other
// always do so both ways and are not counted.
template <class Sink>
void threat_terms(const Position& pos, int side, int sign, const AttackMaps& maps, Sink& sink) {
  const Bitboard* theirs = pos.pieces[1 - side];
  const Bitboard* hits = maps.by_type[side];
  const Bitboard minor_hits = hits[KNIGHT] | hits[BISHOP];
  // Most of these sets are empty: each is tested before it is counted.
  for (int type = PAWN; type <= QUEEN; ++type) {
    const Bitboard by_pawn = type > PAWN ? hits[PAWN] & theirs[type] : 0;
    if (by_pawn) sink.add(PAWN_THREAT_PARAMS + type - KNIGHT, sign * count_bits(by_pawn));
    const Bitboard by_minor = minor_hits & theirs[type];
    if (by_minor) sink.add(MINOR_THREAT_PARAMS + type - PAWN, sign * count_bits(by_minor));
    const Bitboard by_rook = type == ROOK ? 0 : hits[ROOK] & theirs[type];
    if (by_rook) sink.add(ROOK_THREAT_PARAMS + (type == QUEEN ? 3 : type - PAWN), sign * count_bits(by_rook));
  }
  const Bitboard pieces = theirs[KNIGHT] | theirs[BISHOP] | theirs[ROOK] | theirs[QUEEN];
  const Bitboard hanging = pieces & maps.all[side] & ~maps.all[1 - side];
  if (hanging) sink.add(HANGING_PIECE_PARAM, sign * count_bits(hanging));
}

template <class Sink>
void king_terms(const Position& pos, int side, int sign, Sink& sink) {
  const int k = bit_index_of(side == 0 ? pos.white_king : pos.black_king);
  const int f = k % 8, step = side == 0 ? -8 : 8;
  const Bitboard ours = pos.pieces[side][PAWN];
  int near = 0, far = 0, open = 0;
  for (int file = f - 1; file <= f + 1; ++file) {
    if (file < 0 || file > 7) continue;
    const int near_square = k + step + (file - f), far_square = near_square + step;
    if (near_square >= 0 && near_square < 64 && (ours >> near_square & 1)) ++near;
    if (far_square >= 0 && far_square < 64 && (ours >> far_square & 1)) ++far;
    if (!(masks.file[file] & ours)) ++open;
  }
  if (near) sink.add(KING_SHIELD_NEAR_PARAM, sign * near);
  if (far) sink.add(KING_SHIELD_FAR_PARAM, sign * far);
  if (open) sink.add(KING_OPEN_FILE_PARAM, sign * open);
}

// Material and squares of the pieces other than pawns.
template <class Sink>
void material_and_squares(const Position& pos, int side, int sign, Sink& sink) {
  for (int type = KNIGHT; type <= KING; ++type) {
    const Bitboard set0 = pos.pieces[side][type];
    if (type < KING && set0) sink.add(MATERIAL_PARAMS + type - PAWN, sign * count_bits(set0));
    for (Bitboard set = set0; set; set &= set - 1)
      sink.add(SQUARE_PARAMS + (type - PAWN) * SQUARES + own_index(lowest_bit(set), side), sign);
  }
}

// Distance of a square from the four centre squares, 0 .. 3 in each direction.
int centre_distance(int i) {
  const int row = i / 8, column = i % 8;
  const int rows = row < 4 ? 3 - row : row - 4, columns = column < 4 ? 3 - column : column - 4;
  return rows + columns;
}

// Enough to mate a bare king: a queen, a rook, or two pieces with a bishop.
bool can_mate_bare_king(const Position& pos, int side) {
  const Bitboard* p = pos.pieces[side];
  if (p[QUEEN] | p[ROOK]) return true;
  return p[BISHOP] && count_bits(p[BISHOP] | p[KNIGHT]) >= 2;
}

// Against a bare king the side that can mate drives it to the edge and
// brings its own king close.
template <class Sink>
void bare_king_terms(const Position& pos, Sink& sink) {
  for (int strong = 0; strong < 2; ++strong) {
    const int weak = 1 - strong;
    if (pos.occupied[weak] != pos.pieces[weak][KING] || !can_mate_bare_king(pos, strong)) continue;
    const int sign = strong == 0 ? 1 : -1;
    const int weak_king = bit_index_of(weak == 0 ? pos.white_king : pos.black_king);
    const int strong_king = bit_index_of(strong == 0 ? pos.white_king : pos.black_king);
    sink.add(MOPUP_EDGE_PARAM, sign * centre_distance(weak_king));
    sink.add(MOPUP_CLOSE_PARAM, sign * (7 - distance(weak_king, strong_king)));
  }
}

// Every term but the pawns' own.
template <class Sink>
void piece_and_king_terms(const Position& pos, const Bitboard* passed, Sink& sink) {
  AttackMaps maps;
  for (int side = 0; side < 2; ++side) {
    const int sign = side == 0 ? 1 : -1;
    material_and_squares(pos, side, sign, sink);
    passed_pawn_terms(pos, side, sign, passed[side], sink);
    piece_terms(pos, side, sign, sink, maps);
    king_terms(pos, side, sign, sink);
  }
  threat_terms(pos, 0, 1, maps, sink);
  threat_terms(pos, 1, -1, maps, sink);
  sink.add(TEMPO_PARAM, pos.side == WHITE ? 1 : -1);
  bare_king_terms(pos, sink);
}

template <class Sink>
void collect_terms(const Position& pos, Sink& sink) {
  Bitboard passed[2];
  pawn_structure(pos, 0, 1, sink, passed[0]);
  pawn_structure(pos, 1, -1, sink, passed[1]);
  piece_and_king_terms(pos, passed, sink);
}

int count(const Position& pos, int side, int type) { return count_bits(pos.pieces[side][type]); }

int game_phase(const Position& pos) {
  int phase = 0;
  for (int type = KNIGHT; type <= QUEEN; ++type) phase += PHASE_OF[type] * (count(pos, 0, type) + count(pos, 1, type));
  return phase < MAX_PHASE ? phase : MAX_PHASE;
}

int piece_worth(const Position& pos, int side, int first_type = KNIGHT) {
  int worth = 0;
  for (int type = first_type; type <= QUEEN; ++type) worth += PIECE_WORTH[type] * count(pos, side, type);
  return worth;
}

// Only minor pieces left, too few to mate: a lone bishop or nothing against a
// lone bishop or nothing, or at most two knights a side with no bishop.
bool bare_minor_draw(const Position& pos) {
  for (int side = 0; side < 2; ++side)
    if (pos.pieces[side][PAWN] | pos.pieces[side][ROOK] | pos.pieces[side][QUEEN]) return false;
  const int wb = count(pos, 0, BISHOP), bb = count(pos, 1, BISHOP);
  const int wn = count(pos, 0, KNIGHT), bn = count(pos, 1, KNIGHT);
  if (wb <= 1 && bb <= 1 && wn == 0 && bn == 0) return true;
  return wb == 0 && bb == 0 && wn <= 2 && bn <= 2;
}

constexpr Bitboard LIGHT_SQUARES = 0xAA55AA55AA55AA55ULL;  // a8 is light

// Only a bishop each (and pawns), on squares of different colours.
bool opposite_bishops(const Position& pos) {
  for (int side = 0; side < 2; ++side)
    if (pos.pieces[side][KNIGHT] | pos.pieces[side][ROOK] | pos.pieces[side][QUEEN] ||
        count(pos, side, BISHOP) != 1)
      return false;
  const bool white_light = pos.pieces[0][BISHOP] & LIGHT_SQUARES;
  const bool black_light = pos.pieces[1][BISHOP] & LIGHT_SQUARES;
  return white_light != black_light;
}

// The side ahead has only pawns on one rook's file, at most a bishop that
// does not cover the corner they run to, and the other king holds that corner.
bool wrong_rook_pawn(const Position& pos, int strong) {
  const Bitboard pawns = pos.pieces[strong][PAWN];
  if (!pawns || pos.pieces[strong][KNIGHT] | pos.pieces[strong][ROOK] | pos.pieces[strong][QUEEN]) return false;
  if (count(pos, strong, BISHOP) > 1) return false;
  int file;
  if (!(pawns & ~FILE_A)) file = 0;
  else if (!(pawns & ~FILE_H)) file = 7;
  else return false;
  const int corner = strong == 0 ? file : 56 + file;
  const Bitboard bishops = pos.pieces[strong][BISHOP];
  if (bishops && (((LIGHT_SQUARES >> corner) & 1) == ((bishops & LIGHT_SQUARES) != 0))) return false;
  const int defender = bit_index_of(strong == 0 ? pos.black_king : pos.white_king);
  return distance(defender, corner) <= 1;
}

// The endgame scale when `strong` is the side ahead.
int scale_for(const Position& pos, int strong) {
  if (wrong_rook_pawn(pos, strong) && !(pos.pieces[1 - strong][PAWN])) return 0;
  if (opposite_bishops(pos)) return OPPOSITE_BISHOPS_SCALE;
  const int edge = piece_worth(pos, strong) - piece_worth(pos, 1 - strong);
  if (!pos.pieces[strong][PAWN] && edge < SMALL_PIECE_EDGE) return NO_PAWNS_SMALL_EDGE_SCALE;
  return NORMAL_SCALE;
}

// The side ahead in material decides; with material even, the smaller
// scale of the two, so that the colours are treated alike.
int endgame_scale(const Position& pos) {
  const int white = piece_worth(pos, 0, PAWN), black = piece_worth(pos, 1, PAWN);
  if (white != black) return scale_for(pos, white > black ? 0 : 1);
  const int a = scale_for(pos, 0), b = scale_for(pos, 1);
  return a < b ? a : b;
}

struct WeightSum {
  const Weight* weights;
  int mg = 0;
  int eg = 0;
  void add(int index, int times) {
    mg += weights[index].mg * times;
    eg += weights[index].eg * times;
  }
};

struct CountSink {
  int16_t* count;
  void add(int index, int times) { count[index] = static_cast<int16_t>(count[index] + times); }
};

// The pawns' own terms change only when a pawn moves or is taken: they are
// kept by the two pawn sets, for the engine's weights.
struct PawnEntry {
  Bitboard white_pawns;
  Bitboard black_pawns;
  Bitboard passed[2];
  int32_t mg;
  int32_t eg;
};
constexpr int PAWN_ENTRIES = 1 << 14;
PawnEntry pawn_entries[PAWN_ENTRIES];

const PawnEntry& pawn_entry(const Position& pos) {
  const Bitboard white = pos.pieces[0][PAWN], black = pos.pieces[1][PAWN];
  const uint64_t mixed = (white * 0x9E3779B97F4A7C15ULL) ^ (black * 0xC2B2AE3D27D4EB4FULL);
  PawnEntry& entry = pawn_entries[(mixed >> 32) & (PAWN_ENTRIES - 1)];
  // An empty entry holds no pawns: right for a board without pawns too.
  if (entry.white_pawns == white && entry.black_pawns == black && (white | black)) return entry;
  WeightSum sum{EVAL_WEIGHTS};
  pawn_structure(pos, 0, 1, sum, entry.passed[0]);
  pawn_structure(pos, 1, -1, sum, entry.passed[1]);
  entry.white_pawns = white;
  entry.black_pawns = black;
  entry.mg = sum.mg;
  entry.eg = sum.eg;
  return entry;
}

}  // namespace

int evaluate_with_weights(const Position& pos, const Weight* weights) {
  if (bare_minor_draw(pos)) return 0;
  WeightSum sum{weights};
  collect_terms(pos, sum);
  return blend(sum.mg, sum.eg, game_phase(pos), endgame_scale(pos));
}

int evaluate_tapered(const Position& pos) {
  if (bare_minor_draw(pos)) return 0;
  const PawnEntry& pawns = pawn_entry(pos);
  WeightSum sum{EVAL_WEIGHTS, pawns.mg, pawns.eg};
  piece_and_king_terms(pos, pawns.passed, sum);
  const int v = blend(sum.mg, sum.eg, game_phase(pos), endgame_scale(pos));
  return pos.side == WHITE ? v : -v;
}

void trace_evaluation(const Position& pos, EvalTrace& trace) {
  memset(trace.count, 0, sizeof trace.count);
  trace.known_draw = bare_minor_draw(pos);
  trace.phase = game_phase(pos);
  trace.scale = endgame_scale(pos);
  CountSink sink{trace.count};
  collect_terms(pos, sink);
}

}  // namespace zolt
