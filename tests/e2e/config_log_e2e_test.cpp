// The configuration file and the log, through the real binary.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"

using namespace zolt_test;

namespace {

const std::string PROMPT = "\nzolt: ";

// Runs zolt with the given Zolt.cfg and input in a fresh directory; returns the directory.
std::string run_with_config(const std::string& config, const std::string& input, RunResult* result = nullptr) {
  std::string dir = make_temp_dir();
  write_file(dir, "Zolt.cfg", config);
  RunResult r = run_zolt(input, 20000, dir);
  if (result) *result = r;
  return dir;
}

// The names of the files in dir, sorted.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  DIR* listing = opendir(dir.c_str());
  if (!listing) return names;
  while (const dirent* entry = readdir(listing))
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

std::string header_after_date(const std::string& log) {
  size_t newline = log.find('\n');
  return newline == std::string::npos ? "" : log.substr(newline + 1);
}

std::string header_with(const std::string& nullmove, const std::string& own_book, const std::string& values) {
  return "zolt\nquarnwell\nversion: 0.360"
         "\nvalues read from file: Zolt.cfg"
         "\nnullmove set to depth: " +
         nullmove + "\nhashsize: 0 [not yet implemented]\nown book: " + own_book +
         " [not yet implemented]\nuse book to depth: 0 [not yet implemented]\npiece values: " + values;
}

const std::string DEFAULT_VALUES =
    "\nwhite pawn: 100\nwhite knight: 300\nwhite bishop: 325\nwhite rook: 500\nwhite queen: 900"
    "\nblack queen: 900\nblack rook: 500\nblack bishop: 325\nblack knight: 300\nblack pawn: 100";

// The board of the start position as "disp" copies it to the log.
const std::string LOGGED_START_BOARD = zolt_test::START_BOARD + "\n";

// Sends a line and waits for the answer that ends with until.
void exchange(ZoltSession& session, const std::string& line, const std::string& until) {
  session.send(line);
  session.read_until(until);
  EXPECT_TRUE(session.last_read_found()) << line << session.all_output();
}

}  // namespace

TEST(ConfigLog, LogHeaderCommandWordsAndBoardCopy) {
  RunResult r;
  std::string dir = run_with_config("Logging=1\nBlackQueen=950\n", "disp\n  fen extra\n\nquit\n", &r);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_NE(r.output.find("loading: Zolt.cfg\n" + PROMPT), std::string::npos) << r.output;
  ASSERT_TRUE(file_exists(dir, "Zolt.log"));
  std::string log = read_file(dir, "Zolt.log");
  // "date: " and the 26-character time text (ending in a newline).
  ASSERT_GE(log.size(), 32u);
  EXPECT_EQ(log.substr(0, 6), "date: ");
  EXPECT_EQ(log[30], '\n');
  std::string values =
      "\nwhite pawn: 100\nwhite knight: 300\nwhite bishop: 325\nwhite rook: 500\nwhite queen: 900"
      "\nblack queen: 950\nblack rook: 500\nblack bishop: 325\nblack knight: 300\nblack pawn: 100";
  EXPECT_EQ(header_after_date(log),
            header_with("2", "0", values) + "\nzolt: disp" + LOGGED_START_BOARD + "\nzolt: fen\nzolt: \nzolt: quit");
}

TEST(ConfigLog, ValuesCommandShowsConfiguredValues) {
  RunResult r;
  run_with_config("BlackQueen=950\nWhitePawn\n#WhiteRook=1\n WhiteKnight=1\nBlackKnight=280\n", "values\n", &r);
  EXPECT_NE(r.output.find("\nPiece values:\nwhite pawn: 0\nwhite knight: 300\nwhite bishop: 325\nwhite rook: 500"
                          "\nwhite queen: 900\nblack queen: 950\nblack rook: 500\nblack bishop: 325"
                          "\nblack knight: 280\nblack pawn: 100" +
                          PROMPT),
            std::string::npos)
      << r.output;
}

TEST(ConfigLog, NullmoveAndOwnBookInTheHeader) {
  std::string dir = run_with_config("Logging=TRUE\nNullmove=12\nOwnBook=false\n", "");
  EXPECT_EQ(header_after_date(read_file(dir, "Zolt.log")), header_with("2", "0", DEFAULT_VALUES));
  dir = run_with_config("Logging=TRUE\nNullmove=0\n", "");
  EXPECT_EQ(header_after_date(read_file(dir, "Zolt.log")), header_with("0", "0", DEFAULT_VALUES));
}

// With the book on, the header names its file and the book lines drop their
// "not yet implemented".
TEST(ConfigLog, OwnBookOnNamesTheBookFile) {
  std::string dir = run_with_config("Logging=TRUE\nOwnBook=true\nBookFile=openings.bin\nBookDepth=12\n", "");
  const std::string header = header_after_date(read_file(dir, "Zolt.log"));
  EXPECT_NE(header.find("\nhashsize: 0 [not yet implemented]\nown book: 1 (book file: openings.bin)"
                        "\nuse book to depth: 12\npiece values: "),
            std::string::npos)
      << header;
  dir = run_with_config("Logging=TRUE\nOwnBook\n", "");
  EXPECT_NE(read_file(dir, "Zolt.log").find("\nown book: 1 (book file: book.bin)\nuse book to depth: 0\n"),
            std::string::npos);
}

TEST(ConfigLog, LoggingSwitch) {
  struct Case {
    const char* config;
    bool log_written;
  } cases[] = {{"Logging=TRUE\n", true}, {"Logging=1\n", true}, {"Logging=yes\n", false},
               {"Logging=false\n", false}, {" Logging=1\n", false}, {"#Logging=1\n", false}};
  for (const Case& c : cases) {
    std::string dir = run_with_config(c.config, "quit\n");
    EXPECT_EQ(file_exists(dir, "Zolt.log"), c.log_written) << c.config;
  }
}

TEST(ConfigLog, LogfileNameStopsAtBlank) {
  std::string dir = run_with_config("Logging=1\nLogfile=my log.txt\n", "quit\n");
  EXPECT_TRUE(file_exists(dir, "my"));
  EXPECT_FALSE(file_exists(dir, "Zolt.log"));
  EXPECT_EQ(read_file(dir, "my").substr(0, 6), "date: ");
}

TEST(ConfigLog, EmptyLogfileNameEndsTheProgramAtStart) {
  RunResult r;
  run_with_config("Logging=1\nLogfile=   \n", "disp\n", &r);
  EXPECT_EQ(r.exit_status, 0);
  const std::string warning = "warning: couldn't open Zolt.cfg";
  EXPECT_EQ(r.output.find(warning), std::string::npos);
  EXPECT_GE(r.output.size(), 25u);
  EXPECT_EQ(r.output.substr(r.output.size() - 25), "\n\nerror creating log file");
  EXPECT_EQ(r.output.find(PROMPT), std::string::npos);
}

// A second zolt started in the folder while the first runs finds the log in
// use and writes a log of its own, named with its process id; each log holds
// its own header and traffic, whole.
TEST(ConfigLog, ASecondProcessInTheFolderLogsToItsOwnFile) {
  const std::string dir = make_temp_dir();
  write_file(dir, "Zolt.cfg", "Logging=1\n");
  ZoltSession first(dir);
  exchange(first, "", PROMPT);  // the log is open before the first prompt
  ZoltSession second(dir);
  exchange(second, "", PROMPT);
  exchange(first, "fen\n", PROMPT);
  exchange(second, "disp\n", PROMPT);
  exchange(first, "uci\n", "uciok\n");
  exchange(second, "uci\n", "uciok\n");
  exchange(second, "position startpos\nisready\n", "readyok\n");
  exchange(first, "isready\n", "readyok\n");
  second.send("quit\n");
  first.send("quit\n");
  EXPECT_EQ(first.wait_exit(), 0);
  EXPECT_EQ(second.wait_exit(), 0);

  const std::vector<std::string> files = files_in(dir);
  ASSERT_EQ(files.size(), 3u);
  const std::string own_name = files[0];  // Zolt.<id>.log: digits sort before letters
  ASSERT_EQ(files[1], "Zolt.cfg");
  ASSERT_EQ(files[2], "Zolt.log");
  ASSERT_EQ(own_name.substr(0, 5), "Zolt.");
  ASSERT_GT(own_name.size(), 9u);
  EXPECT_EQ(own_name.find_first_not_of("0123456789", 5), own_name.size() - 4) << own_name;
  EXPECT_EQ(own_name.substr(own_name.size() - 4), ".log");

  const std::string received = ">>> RECEIVED FROM GUI >>> ";
  EXPECT_EQ(header_after_date(read_file(dir, "Zolt.log")),
            header_with("2", "0", DEFAULT_VALUES) + "\nzolt: fen\nzolt: uci\n" + received + "isready\n" +
                received + "quit\n");
  const std::string own_log = read_file(dir, own_name);
  const std::string note = "log file Zolt.log is in use by another process; this process logs to " + own_name + "\n";
  ASSERT_EQ(own_log.substr(0, note.size()), note);
  const std::string after_note = own_log.substr(note.size());
  EXPECT_EQ(after_note.substr(0, 6), "date: ");
  EXPECT_EQ(header_after_date(after_note), header_with("2", "0", DEFAULT_VALUES) + "\nzolt: disp" + LOGGED_START_BOARD +
                                               "\nzolt: uci\n" + received + "position startpos\n" + received +
                                               "isready\n" + received + "quit\n");
}

// A start after others have ended takes the configured name again and
// empties it; a name without an extension keeps its whole text.
TEST(ConfigLog, ALaterStartRecreatesTheLog) {
  const std::string dir = make_temp_dir();
  write_file(dir, "Zolt.cfg", "Logging=1\nLogfile=zoltlog\n");
  write_file(dir, "zoltlog", std::string(5000, 'x'));
  run_zolt("fen\nquit\n", 20000, dir);
  run_zolt("quit\n", 20000, dir);
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"Zolt.cfg", "zoltlog"}));
  EXPECT_EQ(header_after_date(read_file(dir, "zoltlog")), header_with("2", "0", DEFAULT_VALUES) + "\nzolt: quit");
}

// The lock dies with its process: a zolt killed while it writes the log
// does not keep the next one from it. (Not under wine: killing wine's
// process leaves zolt.exe running until its input ends.)
TEST(LogLockOfAKilledProcess, DoesNotHoldTheNextStartOff) {
  const std::string dir = make_temp_dir();
  write_file(dir, "Zolt.cfg", "Logging=1\n");
  {
    ZoltSession killed(dir);
    exchange(killed, "", PROMPT);
    exchange(killed, "fen\n", PROMPT);
    EXPECT_EQ(killed.wait_exit(0), -1);
  }
  run_zolt("quit\n", 20000, dir);
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"Zolt.cfg", "Zolt.log"}));
  EXPECT_EQ(header_after_date(read_file(dir, "Zolt.log")), header_with("2", "0", DEFAULT_VALUES) + "\nzolt: quit");
}
