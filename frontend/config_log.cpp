// The configuration file Zolt.cfg, read once at start-up, and the log file
// with its header of the settings in force.
#include "frontend/config_log.h"

#include <cstring>

#include "eval/tables.h"
#include "frontend/line_reader.h"
#include "frontend/options.h"
#include "search/platform.h"
#include "search/tt.h"

namespace zolt {

FILE* log_file = nullptr;

namespace {

const char* const CONFIG_FILE_NAME = "Zolt.cfg";
constexpr int CONFIG_LINE_SIZE = 250;  // 249 characters and the terminator

}  // namespace

int read_config() {
  // Binary mode: the same bytes on every platform (no Ctrl-Z ends the file early).
  FILE* file = fopen(CONFIG_FILE_NAME, "rb");
  if (!file) {
    printf("warning: couldn't open Zolt.cfg");
    return 0;
  }
  printf("loading: Zolt.cfg");
  char line[CONFIG_LINE_SIZE];
  while (read_file_line(file, line, CONFIG_LINE_SIZE)) apply_config_line(line);
  if (fclose(file) != 0) {
    printf("\nwarning while closing the file\n");
    return 1;
  }
  return 0;
}

void process_log_name(const char* name, unsigned long process_id, char* own_name, int size) {
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  // A dot that begins the name (".zoltlog") starts no extension.
  const char* dot = strrchr(base, '.');
  const size_t stem = dot && dot != base ? static_cast<size_t>(dot - name) : strlen(name);
  snprintf(own_name, static_cast<size_t>(size), "%.*s.%lu%s", static_cast<int>(stem), name, process_id,
           name + stem);
}

namespace {

// The configured log, or, when another running process holds it, a log of
// this process's own that says so on its first line. False when neither can
// be created. Binary mode: the log's lines end in "\n" on every platform.
bool create_log() {
  const LockedCreate created = platform_create_locked(engine_options.log_file_name, &log_file);
  if (created != LockedCreate::IN_USE) return created == LockedCreate::CREATED;
  char own_name[PROCESS_LOG_NAME_SIZE];
  process_log_name(engine_options.log_file_name, platform_process_id(), own_name, PROCESS_LOG_NAME_SIZE);
  if (platform_create_locked(own_name, &log_file) != LockedCreate::CREATED) return false;
  fprintf(log_file, "log file %s is in use by another process; this process logs to %s\n",
          engine_options.log_file_name, own_name);
  return true;
}

}  // namespace

int open_log(const char* start_time_text) {
  if (!create_log()) return 1;
  const EngineOptions& options = engine_options;
  fprintf(log_file, "date: %s", start_time_text);
  fprintf(log_file, "zolt\n");
  fprintf(log_file, "quarnwell\n");
  fprintf(log_file, "version: 0.360");
  fprintf(log_file, "\nvalues read from file: Zolt.cfg");
  fprintf(log_file, "\nnullmove set to depth: %d", options.nullmove_depth);
  if (table_in_use())
    fprintf(log_file, "\nhashsize: %d", table_megabytes);
  else
    fprintf(log_file, "\nhashsize: %d [not yet implemented]", options.hash_size);
  if (options.own_book) {
    fprintf(log_file, "\nown book: %d (book file: %s)", options.own_book, options.book_file_name);
    fprintf(log_file, "\nuse book to depth: %d", options.book_depth);
  } else {
    fprintf(log_file, "\nown book: %d [not yet implemented]", options.own_book);
    fprintf(log_file, "\nuse book to depth: %d [not yet implemented]", options.book_depth);
  }
  fprintf(log_file, "\npiece values: ");
  fprintf(log_file, "\nwhite pawn: %d", piece_value[PAWN]);
  fprintf(log_file, "\nwhite knight: %d", piece_value[KNIGHT]);
  fprintf(log_file, "\nwhite bishop: %d", piece_value[BISHOP]);
  fprintf(log_file, "\nwhite rook: %d", piece_value[ROOK]);
  fprintf(log_file, "\nwhite queen: %d", piece_value[QUEEN]);
  fprintf(log_file, "\nblack queen: %d", -piece_value[-QUEEN]);
  fprintf(log_file, "\nblack rook: %d", -piece_value[-ROOK]);
  fprintf(log_file, "\nblack bishop: %d", -piece_value[-BISHOP]);
  fprintf(log_file, "\nblack knight: %d", -piece_value[-KNIGHT]);
  fprintf(log_file, "\nblack pawn: %d", -piece_value[-PAWN]);
  fflush(log_file);
  return 0;
}

}  // namespace zolt
