// The configuration file Zolt.cfg and the log file.
#pragma once

#include <cstdio>

#include "frontend/options.h"

namespace zolt {

// The open log; nullptr when logging is off.
extern FILE* log_file;

// Reads Zolt.cfg, each line through the table of options (frontend/options.h).
int read_config();
// Creates the log and writes its header; nonzero on failure. The log is
// locked while the process runs: a second process started in the same
// folder writes its own log (process_log_name) instead of mixing its lines
// into the first one's.
int open_log(const char* start_time_text);

// Room for a log file name with a process id added: the name, a dot and
// the digits of a 64-bit number.
constexpr int PROCESS_LOG_NAME_SIZE = FILE_NAME_SIZE + 1 + 20;
// The name of this process's own log when another process holds the
// configured one: the process id before the extension ("Zolt.log" becomes
// "Zolt.12345.log"), or at the end of a name without one ("zoltlog.12345").
void process_log_name(const char* name, unsigned long process_id, char* own_name, int size);

}  // namespace zolt
