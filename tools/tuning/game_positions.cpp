// Reading fastchess's PGN files and picking the quiet positions of a game.
#include "tools/tuning/game_positions.h"

#include <cctype>
#include <cstdio>

#include "eval/tables.h"
#include "frontend/fen.h"
#include "frontend/notation.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/full/see.h"

namespace zolt {

namespace {

constexpr const char* STANDARD_START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* BOOK_COMMENT = "book";

// What the reader of the moves carries from one line to the next.
struct MovetextState {
  bool in_comment = false;
  int variation_depth = 0;
  std::string comment;
  bool ended = false;  // the result token has been read
};

bool is_result_token(const std::string& t) { return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*"; }

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Reads `[Name "value"]` into the game when it is one of the tags kept.
void read_tag(const std::string& line, PgnGame& game, std::string& result_tag) {
  const size_t name_end = line.find(' ');
  const size_t open = line.find('"'), close = line.rfind('"');
  if (name_end == std::string::npos || open == std::string::npos || close <= open) return;
  const std::string name = line.substr(1, name_end - 1), value = line.substr(open + 1, close - open - 1);
  if (name == "FEN") game.fen = value;
  if (name == "Variant") game.variant = value;
  if (name == "Termination") game.termination = value;
  if (name == "Result") result_tag = value;
}

// The move of a token without a leading move number ("12.e2e4", "12...e7e5")
// and without trailing check or annotation marks; empty for a bare number.
std::string bare_move(const std::string& token) {
  size_t begin = 0;
  while (begin < token.size() && std::isdigit(static_cast<unsigned char>(token[begin]))) ++begin;
  if (begin < token.size() && token[begin] == '.') {
    while (begin < token.size() && token[begin] == '.') ++begin;
  } else {
    begin = 0;  // no move number
  }
  size_t end = token.size();
  while (end > begin && (token[end - 1] == '+' || token[end - 1] == '#' || token[end - 1] == '!' ||
                         token[end - 1] == '?'))
    --end;
  return token.substr(begin, end - begin);
}

// A comment "book" after a move of the main line marks that move.
void finish_comment(PgnGame& game, const MovetextState& state) {
  if (state.variation_depth == 0 && !game.moves.empty() && trimmed(state.comment) == BOOK_COMMENT)
    game.book.back() = 1;
}

bool ends_token(char c) { return is_blank(c) || c == '{' || c == '}' || c == '(' || c == ')' || c == ';'; }

// One token of the main line: a move, a result (which ends the game) or
// something skipped.
void take_token(const std::string& token, PgnGame& game, MovetextState& state) {
  if (state.variation_depth > 0) return;
  if (is_result_token(token)) {
    game.result = token;
    state.ended = true;
    return;
  }
  if (token[0] == '$') return;  // an annotation glyph
  const std::string move = bare_move(token);
  if (move.empty()) return;
  game.moves.push_back(move);
  game.book.push_back(0);
}

void read_movetext_line(const std::string& line, PgnGame& game, MovetextState& state) {
  size_t i = 0;
  while (i < line.size() && !state.ended) {
    if (state.in_comment) {
      const size_t close = line.find('}', i);
      if (close == std::string::npos) {
        state.comment += line.substr(i) + ' ';
        return;
      }
      state.comment += line.substr(i, close - i);
      state.in_comment = false;
      finish_comment(game, state);
      i = close + 1;
      continue;
    }
    const char c = line[i];
    if (c == ';') return;  // a comment to the end of the line
    if (c == '{') {
      state.in_comment = true;
      state.comment.clear();
    } else if (c == '(') {
      ++state.variation_depth;
    } else if (c == ')') {
      if (state.variation_depth > 0) --state.variation_depth;
    }
    if (ends_token(c)) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !ends_token(line[end])) ++end;
    take_token(line.substr(i, end - i), game, state);
    i = end;
  }
}

// The start position of the game on pos, as a front end loads one.
bool load_start(const PgnGame& game, Position& pos) {
  reset_position(pos);
  undo_top = 0;
  ply = 0;
  return load_fen(game.fen.empty() ? STANDARD_START : game.fen.c_str(), pos) == 0;
}

bool is_capture(const Position& pos, const Move& m) {
  const bool castling = m.kind >= KIND_WHITE_CASTLE_KING && m.kind <= KIND_BLACK_CASTLE_QUEEN;
  return m.kind == KIND_EN_PASSANT || (!castling && pos.board[m.to] != EMPTY);
}

// `wanted` of the found positions, spread evenly: the middle one of each of
// `wanted` equal stretches.
std::vector<std::string> spread_evenly(const std::vector<std::string>& found, size_t wanted) {
  if (wanted == 0 || found.size() <= wanted) return found;
  std::vector<std::string> picked;
  for (size_t j = 0; j < wanted; ++j) picked.push_back(found[(2 * j + 1) * found.size() / (2 * wanted)]);
  return picked;
}

}  // namespace

bool read_pgn_game(std::istream& in, PgnGame& game) {
  game = PgnGame{};
  std::string line, result_tag;
  MovetextState state;
  bool any = false, in_moves = false;
  while (!state.ended) {
    // A tag line after the moves begins the next game (this one had no result).
    if (in_moves && !state.in_comment && in.peek() == '[') break;
    if (!std::getline(in, line)) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!state.in_comment && !in_moves && line[0] == '[') {
      read_tag(line, game, result_tag);
      any = true;
      continue;
    }
    if (!state.in_comment && (trimmed(line).empty() || line[0] == '%')) continue;
    in_moves = any = true;
    read_movetext_line(line, game, state);
  }
  if (game.result.empty()) game.result = result_tag;
  return any;
}

int result_half_points(const std::string& result) {
  if (result == "1-0") return 2;
  if (result == "1/2-1/2") return 1;
  if (result == "0-1") return 0;
  return -1;
}

bool decided_on_the_board(const PgnGame& game) {
  return game.termination.empty() || game.termination == "normal" || game.termination == "adjudication";
}

void prepare_replay() {
  build_line_table();
  set_default_piece_values();
  chess960 = 0;
}

std::string full_fen(const Position& pos) {
  char fields[FEN_BUFFER_SIZE];
  write_fen(pos, fields);  // the four fields, each followed by a blank
  char counters[32];
  snprintf(counters, sizeof counters, "%d %d", pos.fifty, full_move_number(pos));
  return std::string(fields) + counters;
}

bool is_quiet(Position& pos, const Move& played) {
  if (side_in_check(pos)) return false;
  if (is_capture(pos, played) || played.kind >= KIND_WHITE_PROMOTE_QUEEN) return false;
  Move captures[MAX_MOVES];
  const int n = generate_captures(pos, captures);
  for (int i = 0; i < n; ++i)
    if (exchange_at_least(pos, captures[i], 1)) return false;
  return true;
}

bool quiet_positions(const PgnGame& game, const QuietOptions& options, std::vector<std::string>& fens) {
  Position pos;
  if (!load_start(game, pos)) return false;
  std::vector<std::string> found;
  for (size_t i = 0; i < game.moves.size(); ++i) {
    const int index = match_move_text(game.moves[i].c_str(), pos);
    if (index < 0) return false;
    const Move move = shared_move_list[index];
    const bool past_opening = i >= static_cast<size_t>(options.skip_plies) && !game.book[i];
    if (past_opening && is_quiet(pos, move)) found.push_back(full_fen(pos));
    make_move(pos, move);
    // A game is never taken back: its moves need no undo entries, so the
    // stack does not run out in a long game.
    undo_top = 0;
    ply = 0;
  }
  const std::vector<std::string> picked =
      spread_evenly(found, options.max_per_game > 0 ? static_cast<size_t>(options.max_per_game) : 0);
  fens.insert(fens.end(), picked.begin(), picked.end());
  return true;
}

}  // namespace zolt
