// The table of options, its announcement, and the readers of "setoption"
// texts and Zolt.cfg lines that go through it.
#include "frontend/options.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "eval/tables.h"
#include "frontend/book.h"
#include "frontend/table_size.h"
#include "position/state.h"
#include "search/multipv.h"
#include "search/limits.h"
#include "search/tt.h"

namespace zolt {

EngineOptions engine_options;

namespace {

constexpr int OPTION_VALUE_SIZE = 256;     // 255 characters and the terminator
constexpr int CHESS960_VALUE_COLUMN = 24;  // "t" of "name UCI_Chess960 value true"
constexpr int OWNBOOK_VALUE_COLUMN = 8;    // "t" of "OwnBook true"
constexpr int MIN_BOOK_DEPTH = 0;          // BookDepth: 0 is no limit
constexpr int MAX_BOOK_DEPTH = 200;
constexpr int MAX_NULLMOVE_DEPTH = 9;

// The setters.

void set_own_book(const OptionValue& value) { engine_options.own_book = value.number; }
void set_chess960(const OptionValue& value) { chess960 = value.number; }

// Zolt.cfg's Hash is kept for the start-up, which makes the table once the
// whole file is read; a "setoption" makes it at once.
void set_hash(const OptionValue& value) {
  if (value.source == OptionSource::CONFIG)
    engine_options.hash_size = value.number;
  else
    set_table_size(value.number, "info string ");
}

void clear_hash(const OptionValue&) { clear_table(); }
void set_book_file_name(const OptionValue& value) { set_book_file(value.text); }
void set_book_depth(const OptionValue& value) { engine_options.book_depth = value.number; }
void set_best_book_move(const OptionValue& value) { engine_options.best_book_move = value.number; }
void set_multipv(const OptionValue& value) { engine_options.multipv = value.number; }
void set_move_overhead(const OptionValue& value) { engine_options.move_overhead_ms = value.number; }
void set_nullmove_depth(const OptionValue& value) { engine_options.nullmove_depth = value.number; }
void set_logging(const OptionValue& value) { engine_options.logging = value.number; }
void set_ponder(const OptionValue& value) { engine_options.ponder = value.number; }

void set_log_file_name(const OptionValue& value) {
  snprintf(engine_options.log_file_name, sizeof engine_options.log_file_name, "%s", value.text);
}

// A piece's material value, given positive; black pieces hold it negated.
template <PieceCode PIECE>
void set_piece_value(const OptionValue& value) {
  piece_value[PIECE] = PIECE > 0 ? value.number : -value.number;
}

// The entries' makers.

constexpr Option uci_option(const char* name, OptionType type, OptionSetter set) {
  return {name, type, true, 0, 0, 0, nullptr, nullptr, nullptr, ConfigRead::NONE, set, nullptr, 0, false};
}

constexpr Option check(const char* name, int default_on, OptionSetter set) {
  Option option = uci_option(name, OptionType::CHECK, set);
  option.default_number = default_on;
  return option;
}

constexpr Option spin(const char* name, int default_number, int min, int max, const int* current,
                      OptionSetter set) {
  Option option = uci_option(name, OptionType::SPIN, set);
  option.default_number = default_number;
  option.min = min;
  option.max = max;
  option.current = current;
  return option;
}

constexpr Option string_option(const char* name, const char* default_text, OptionSetter set) {
  Option option = uci_option(name, OptionType::STRING, set);
  option.default_text = default_text;
  return option;
}

constexpr Option button(const char* name, OptionSetter set) { return uci_option(name, OptionType::BUTTON, set); }

constexpr Option with_config_key(Option option, const char* key, ConfigRead read) {
  option.config_key = key;
  option.config_read = read;
  return option;
}

constexpr Option with_fixed_column(Option option, const char* prefix, int column, bool also_by_name) {
  option.fixed_prefix = prefix;
  option.fixed_column = column;
  option.also_by_name = also_by_name;
  return option;
}

constexpr Option not_announced(Option option) {
  option.announced = false;
  return option;
}

constexpr Option config_key(const char* key, ConfigRead read, OptionSetter set, int max = 0) {
  Option option = with_config_key(uci_option(nullptr, OptionType::NONE, set), key, read);
  option.announced = false;
  option.max = max;
  return option;
}

// Announced in this order. No name is another's first words and no key
// begins another key, so at most one entry takes a text or a line.
const Option OPTIONS[] = {
    with_config_key(check("useInternalOpeningBook", 0, set_own_book), "OwnBook", ConfigRead::SWITCH),
    check("ponder", 1, nullptr),
    // Read at a fixed column and case-sensitively, as interfaces write it.
    with_fixed_column(check("UCI_Chess960", 0, set_chess960), "name UCI_Chess960", CHESS960_VALUE_COLUMN,
                      false),
    with_config_key(spin("Hash", 0, 0, MAX_TABLE_MB, &table_megabytes, set_hash), "Hash", ConfigRead::NUMBER),
    button("Clear Hash", clear_hash),
    with_config_key(string_option("BookFile", DEFAULT_BOOK_FILE_NAME, set_book_file_name), "BookFile",
                    ConfigRead::FILE_NAME),
    with_config_key(spin("BookDepth", 0, MIN_BOOK_DEPTH, MAX_BOOK_DEPTH, &engine_options.book_depth,
                         set_book_depth),
                    "BookDepth", ConfigRead::NUMBER),
    check("BestBookMove", 0, set_best_book_move),
    spin("MultiPV", DEFAULT_MULTIPV, MIN_MULTIPV, MAX_MULTIPV, &engine_options.multipv, set_multipv),
    spin("Move Overhead", 0, 0, MAX_MOVE_OVERHEAD_MS, &engine_options.move_overhead_ms, set_move_overhead),
    // The book switch under its older name: "setoption OwnBook true" and by name.
    not_announced(with_fixed_column(check("OwnBook", 0, set_own_book), "OwnBook", OWNBOOK_VALUE_COLUMN, true)),
    config_key("Nullmove", ConfigRead::NUMBER_UP_TO_MAX, set_nullmove_depth, MAX_NULLMOVE_DEPTH),
    config_key("WhitePawn", ConfigRead::PIECE_VALUE, set_piece_value<PAWN>),
    config_key("WhiteKnight", ConfigRead::PIECE_VALUE, set_piece_value<KNIGHT>),
    config_key("WhiteRook", ConfigRead::PIECE_VALUE, set_piece_value<ROOK>),
    config_key("WhiteBishop", ConfigRead::PIECE_VALUE, set_piece_value<BISHOP>),
    config_key("WhiteQueen", ConfigRead::PIECE_VALUE, set_piece_value<QUEEN>),
    config_key("BlackQueen", ConfigRead::PIECE_VALUE, set_piece_value<-QUEEN>),
    config_key("BlackBishop", ConfigRead::PIECE_VALUE, set_piece_value<-BISHOP>),
    config_key("BlackRook", ConfigRead::PIECE_VALUE, set_piece_value<-ROOK>),
    config_key("BlackKnight", ConfigRead::PIECE_VALUE, set_piece_value<-KNIGHT>),
    config_key("BlackPawn", ConfigRead::PIECE_VALUE, set_piece_value<-PAWN>),
    config_key("Logging", ConfigRead::FLAG_FROM_VALUE, set_logging),
    config_key("Logfile", ConfigRead::FILE_NAME, set_log_file_name),
    config_key("Ponder", ConfigRead::PRESENCE, set_ponder),
};
constexpr int OPTION_COUNT = static_cast<int>(sizeof OPTIONS / sizeof OPTIONS[0]);

// The announcement.

void announce_option(FILE* out, const Option& option) {
  switch (option.type) {
    case OptionType::CHECK:
      fprintf(out, "option name %s type check default %s\n", option.name, option.default_number ? "true" : "false");
      break;
    case OptionType::SPIN:
      fprintf(out, "option name %s type spin default %d min %d max %d\n", option.name, option.default_number,
              option.min, option.max);
      break;
    case OptionType::STRING:
      fprintf(out, "option name %s type string default %s\n", option.name, option.default_text);
      break;
    case OptionType::BUTTON:
      fprintf(out, "option name %s type button\n", option.name);
      break;
    case OptionType::NONE:
      break;
  }
}

// "setoption".

bool is_option_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
const char* skip_option_blanks(const char* p) {
  while (is_option_blank(*p)) ++p;
  return p;
}

// For the text after "setoption ": when it is "name <name> [value <value>]"
// for the option `name` (compared without regard to case), copies the value
// (at most size - 1 characters, the line's end stripped) into `value` and
// returns it, "" when there is none (a button); nullptr for another option.
const char* option_value(const char* text, const char* name, char* value, int size) {
  const char* p = skip_option_blanks(text);
  if (strncmp(p, "name ", 5) != 0) return nullptr;
  p = skip_option_blanks(p + 5);
  const size_t name_length = strlen(name);
  if (strncasecmp(p, name, name_length) != 0) return nullptr;
  p += name_length;
  if (*p && !is_option_blank(*p)) return nullptr;
  p = skip_option_blanks(p);
  value[0] = 0;
  if (strncmp(p, "value", 5) != 0 || (p[5] && !is_option_blank(p[5]))) return value;
  const char* start = skip_option_blanks(p + 5);
  const size_t copied = strnlen(start, size - 1);
  memcpy(value, start, copied);
  value[copied] = 0;
  size_t length = strlen(value);
  while (length > 0 && is_option_blank(value[length - 1])) value[--length] = 0;
  return value;
}

// A spin value clamped to [low, high]; text that is no number keeps `current`.
int option_number(const char* value, int low, int high, int current) {
  char* end = nullptr;
  const long long number = strtoll(value, &end, 10);
  if (end == value) return current;
  return number < low ? low : number > high ? high : static_cast<int>(number);
}

// A check value: "true" in any case is on, anything else off.
int option_flag(const char* value) { return strcasecmp(value, "true") == 0 ? 1 : 0; }

// The fixed-column reading: on when the character at column is "t" or "T".
int value_is_true(const char* text, int column) {
  if (static_cast<int>(strlen(text)) <= column) return 0;
  return text[column] == 't' || text[column] == 'T' ? 1 : 0;
}

void set_from_text(const Option& option, const char* text) {
  if (!option.set) return;
  OptionValue value{0, text, OptionSource::UCI};
  if (option.type == OptionType::CHECK) value.number = option_flag(text);
  if (option.type == OptionType::SPIN) value.number = option_number(text, option.min, option.max, *option.current);
  option.set(value);
}

bool takes_fixed_column(const Option& option, const char* text) {
  return option.fixed_prefix && !strncmp(text, option.fixed_prefix, strlen(option.fixed_prefix));
}

bool read_by_name(const Option& option) { return option.name && (!option.fixed_prefix || option.also_by_name); }

// Zolt.cfg.

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_word(char c) { return !c || is_blank(c) || c == '\n' || c == '\r'; }

// The word of a switch's value: false, 0, off and no (in any case) switch
// off; anything else, and no value at all, switches on.
int switch_value(const char* value) {
  if (!value) return 1;
  size_t length = 0;
  while (!ends_word(value[length])) ++length;
  static const char* const OFF_WORDS[] = {"false", "0", "off", "no"};
  for (const char* off : OFF_WORDS)
    if (length == strlen(off) && !strncasecmp(value, off, length)) return 0;
  return 1;
}

// The text after the first "=" of the line with leading blanks skipped, or
// nullptr when the line has no "=".
const char* value_text(const char* line) {
  const char* equals = strchr(line, '=');
  if (!equals) return nullptr;
  const char* p = equals + 1;
  while (is_blank(*p)) ++p;
  return p;
}

// The number of a line: after every "=" blanks are skipped and the digits
// that follow are appended, so one "=" gives its number and a stray second
// one appends its digits. 0 without digits, -1 when the line has no "=".
// The value stops growing at `limit`.
int64_t line_number(const char* line, int64_t limit) {
  int64_t value = -1;
  for (const char* equals = strchr(line, '='); equals; equals = strchr(equals + 1, '=')) {
    if (value < 0) value = 0;
    const char* p = equals + 1;
    while (is_blank(*p)) ++p;
    for (; *p >= '0' && *p <= '9'; ++p) {
      value = value * 10 + (*p - '0');
      if (value > limit) value = limit;
    }
  }
  return value;
}

// A number key's value: 0 without "=". Counts and depths stop at the int range.
int number_or_zero(const char* line) {
  int64_t value = line_number(line, INT32_MAX);
  return value < 0 ? 0 : static_cast<int>(value);
}

// A piece value: 0 without "=". No piece is worth more than a king; the bound
// also keeps every material sum over a board far inside 32 bits.
int piece_value_of_line(const char* line) {
  int64_t value = line_number(line, KING_VALUE);
  return value < 0 ? 0 : static_cast<int>(value);
}

// A file name: the value up to a blank or the line's end (a carriage return
// included), at most FILE_NAME_SIZE - 1 characters.
void copy_file_name(const char* value, char* name) {
  size_t length = 0;
  while (!ends_word(value[length]) && length < FILE_NAME_SIZE - 1) ++length;
  memcpy(name, value, length);
  name[length] = 0;
}

// The value of the option's key on line; false when the line leaves the
// option as it is.
bool read_config_value(const Option& option, const char* line, OptionValue& read, char* name) {
  const char* value = value_text(line);
  switch (option.config_read) {
    case ConfigRead::NONE:
      return false;
    case ConfigRead::NUMBER:
      read.number = number_or_zero(line);
      return true;
    case ConfigRead::NUMBER_UP_TO_MAX:
      read.number = number_or_zero(line);
      return value && read.number <= option.max;
    case ConfigRead::PIECE_VALUE:
      read.number = piece_value_of_line(line);
      return true;
    case ConfigRead::FLAG_FROM_VALUE:
      read.number = value && (*value == '1' || *value == 't' || *value == 'T') ? 1 : 0;
      return true;
    case ConfigRead::FILE_NAME:
      if (!value) return false;
      copy_file_name(value, name);
      read.text = name;
      return true;
    case ConfigRead::SWITCH:
      read.number = switch_value(value);
      return true;
    case ConfigRead::PRESENCE:
      read.number = 1;
      return true;
  }
  return false;
}

}  // namespace

OptionTable option_table() { return {OPTIONS, OPTION_COUNT}; }

void announce_options(FILE* out) {
  for (const Option& option : OPTIONS)
    if (option.announced) announce_option(out, option);
}

void set_option(const char* text) {
  for (const Option& option : OPTIONS)
    if (takes_fixed_column(option, text)) {
      if (option.set) option.set({value_is_true(text, option.fixed_column), text, OptionSource::UCI});
      return;
    }
  char value[OPTION_VALUE_SIZE];
  for (const Option& option : OPTIONS)
    if (read_by_name(option) && option_value(text, option.name, value, OPTION_VALUE_SIZE)) {
      set_from_text(option, value);
      return;
    }
}

void apply_config_line(const char* line) {
  char name[FILE_NAME_SIZE];
  for (const Option& option : OPTIONS) {
    if (!option.config_key || strncmp(line, option.config_key, strlen(option.config_key)) != 0) continue;
    OptionValue read{0, nullptr, OptionSource::CONFIG};
    if (read_config_value(option, line, read, name)) option.set(read);
  }
}

}  // namespace zolt
