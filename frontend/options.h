// The engine's options in one table: the UCI options that "uci" announces
// and "setoption" sets, and the keys of Zolt.cfg. Each entry names the
// option once, with its type, default and range, its Zolt.cfg key and how
// that key's line is read, and the setter that takes the value. The front
// end's settings live in one record, EngineOptions.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zolt {

// File names from Zolt.cfg and "setoption": 255 characters and the terminator.
constexpr int FILE_NAME_SIZE = 256;
constexpr const char* DEFAULT_BOOK_FILE_NAME = "book.bin";
constexpr int DEFAULT_NULLMOVE_DEPTH = 2;

// The settings of the front end, set by Zolt.cfg and the UCI options.
struct EngineOptions {
  int logging = 0;                                   // Logging: 1 writes the log
  char log_file_name[FILE_NAME_SIZE] = "Zolt.log";   // Logfile
  int nullmove_depth = DEFAULT_NULLMOVE_DEPTH;       // Nullmove: written to the log header only
  int ponder = 0;                                    // Ponder: present means 1; not used
  int own_book = 0;                                  // useInternalOpeningBook, OwnBook
  int book_depth = 0;                                // BookDepth: the book's last move number, 0: no limit
  char book_file_name[FILE_NAME_SIZE] = "book.bin";  // BookFile (frontend/book.h)
  int hash_size = 0;                                 // Zolt.cfg's Hash: the table made at start
  // BestBookMove: 1 plays the book entry of the highest weight (the first of
  // equals), 0 chooses at random in proportion to the weights.
  int best_book_move = 0;
  int multipv = 1;               // MultiPV: lines reported per depth
  int32_t move_overhead_ms = 0;  // Move Overhead: taken off the clock before the budget
};

extern EngineOptions engine_options;

// What an option is to a UCI interface; NONE for a Zolt.cfg key alone.
enum class OptionType { CHECK, SPIN, STRING, BUTTON, NONE };

// How a Zolt.cfg line of the option's key is read. Numbers are the digits
// after every "=" of the line, blanks skipped (a stray second "=" appends
// its digits).
enum class ConfigRead {
  NONE,              // no Zolt.cfg key
  NUMBER,            // 0 without "=" or digits; stops at the int range
  NUMBER_UP_TO_MAX,  // taken only with "=" and when at most the option's max; else the value stays
  PIECE_VALUE,       // a NUMBER that stops at the king's value
  FLAG_FROM_VALUE,   // 1 when the value starts with "1", "t" or "T"; 0 otherwise and without "="
  FILE_NAME,         // the value up to a blank or the line's end; without "=" the name stays
  SWITCH,            // false, 0, off, no (any case) are 0; any other value, or none, is 1
  PRESENCE,          // 1 whenever the key is there; the value is not read
};

enum class OptionSource { UCI, CONFIG };

// A value as read for an option.
struct OptionValue {
  int number;          // CHECK and flags: 0 or 1; SPIN and numbers: the number
  const char* text;    // STRING and file names
  OptionSource source;
};

using OptionSetter = void (*)(const OptionValue& value);

struct Option {
  const char* name;          // the UCI name; nullptr for a Zolt.cfg key alone
  OptionType type;
  bool announced;            // false: "setoption" reads it, "uci" does not name it
  int default_number;        // CHECK: 0 or 1; SPIN: the default
  int min, max;              // SPIN: "setoption" clamps to them; NUMBER_UP_TO_MAX: the bound
  const int* current;        // SPIN: the value that a "setoption" without a number keeps
  const char* default_text;  // STRING
  const char* config_key;    // nullptr without one
  ConfigRead config_read;
  OptionSetter set;          // nullptr: the option is announced, and ignored when set
  // A "setoption" text that begins with fixed_prefix exactly belongs to the
  // option, which is on when the character at fixed_column is "t" or "T".
  // Such an option is read by name too only when also_by_name is true.
  const char* fixed_prefix;
  int fixed_column;
  bool also_by_name;
};

// The table, in the order of the announcement.
struct OptionTable {
  const Option* entries;
  int count;
};
OptionTable option_table();

// Writes the "option name ..." lines of the announced options.
void announce_options(FILE* out);

// Applies the text after "setoption " (at most 255 characters): the options
// with a fixed prefix first, then by name (compared without regard to case).
// Text for no option is ignored.
void set_option(const char* text);

// Applies one line of Zolt.cfg: every option whose key begins the line
// (case-sensitive) takes the line's value.
void apply_config_line(const char* line);

}  // namespace zolt
