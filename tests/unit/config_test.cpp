/*
 * Tests read_config against Zolt.cfg files written into a fresh temporary directory, and
 * process_log_name's naming. Each test starts from the start-up piece values and a
 * value-initialised EngineOptions. It then calls read, once or several times, and checks the
 * resulting piece_value entries and engine_options fields. Reads within one test share
 * engine_options, so a key missing from a later file keeps whatever an earlier file set.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "eval/tables.h"
#include "frontend/config_log.h"
#include "temp_directory.h"

using namespace zolt;

namespace {

// Runs read_config on a Zolt.cfg with the given text in a fresh directory,
// starting from the start-up defaults.
class ConfigTest : public zolt_test::InTempDirectory {
 protected:
  // Reset before each test so settings from an earlier test in the process cannot leak into this
  // one's expectations.
  void SetUp() override {
    enter_temp_directory("config");
    set_default_piece_values();
    engine_options = EngineOptions{};
  }
  void TearDown() override {
    // Later tests in the same process expect the start-up values and main tables.
    set_default_piece_values();
    Position scratch{};
    reset_position(scratch);
    leave_temp_directory();
  }
  // Each call overwrites Zolt.cfg with only this text, but engine_options and piece_value are not
  // reset between calls within a test.
  void read(const std::string& text) {
    std::ofstream(dir_ + "/Zolt.cfg") << text;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_config(), 0);
    output_ = testing::internal::GetCapturedStdout();
  }
  std::string output_;
};

}  // namespace

// With no Zolt.cfg, read_config still returns 0, and the warning is printed without a trailing
// newline.
TEST_F(ConfigTest, MissingFileWarnsAndKeepsDefaults) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_config(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "warning: couldn't open Zolt.cfg");
  EXPECT_EQ(piece_value[PAWN], 100);
  EXPECT_EQ(engine_options.logging, 0);
}

// Traces: BlackKnight = 280 gives -280, and WhitePawn without '=' gives 0. WhiteRook skips blanks
// and stops at the comment, giving 510. WhiteQueen=abc gives 0, and KNIGHT is untouched, so it
// stays at its default of 300.
TEST_F(ConfigTest, PieceValuesBlackNegatedMissingEqualsIsZero) {
  read("BlackQueen=950\nBlackKnight = 280\nWhitePawn\nWhiteRook=  510 # comment\nWhiteQueen=abc\n");
  EXPECT_EQ(output_, "loading: Zolt.cfg");
  EXPECT_EQ(piece_value[-QUEEN], -950);
  EXPECT_EQ(piece_value[-KNIGHT], -280);
  EXPECT_EQ(piece_value[PAWN], 0);
  EXPECT_EQ(piece_value[ROOK], 510);
  EXPECT_EQ(piece_value[QUEEN], 0);
  EXPECT_EQ(piece_value[KNIGHT], 300);
  EXPECT_EQ(piece_value[KING], KING_VALUE);
}

// A leading '#', blank or tab skips the line, and keys match case-sensitively, so "whitepawn" sets
// nothing.
TEST_F(ConfigTest, CommentsAndIndentedLinesAreIgnored) {
  read("#WhitePawn=5\n WhitePawn=6\n\twhitepawn=7\nwhatever\n");
  EXPECT_EQ(piece_value[PAWN], 100);
}

// Default 2: Nullmove=12 is rejected and a bare Nullmove sets nothing, so 2 remains until 0 and 9
// are accepted.
TEST_F(ConfigTest, NullmoveTakesOnlyDepthsUpToNine) {
  read("Nullmove=12\n");
  EXPECT_EQ(engine_options.nullmove_depth, 2);
  read("Nullmove\n");
  EXPECT_EQ(engine_options.nullmove_depth, 2);
  read("Nullmove=0\n");
  EXPECT_EQ(engine_options.nullmove_depth, 0);
  read("Nullmove=9\n");
  EXPECT_EQ(engine_options.nullmove_depth, 9);
}

// "yes" and "false" are off because only the first character after '=' and blanks counts.
TEST_F(ConfigTest, LoggingFlagFromFirstCharacter) {
  const char* on[] = {"Logging=TRUE\n", "Logging=1\n", "Logging= true\n"};
  const char* off[] = {"Logging=yes\n", "Logging=false\n", "Logging\n", "Logging=\n"};
  for (const char* text : on) {
    engine_options.logging = 0;
    read(text);
    EXPECT_EQ(engine_options.logging, 1) << text;
  }
  for (const char* text : off) {
    engine_options.logging = 1;
    read(text);
    EXPECT_EQ(engine_options.logging, 0) << text;
  }
}

TEST_F(ConfigTest, LogfileNameEndsAtBlankOrLineEnd) {
  read("Logfile=my log.txt\n");
  EXPECT_STREQ(engine_options.log_file_name, "my");
  // The carriage return ends the name as a blank would. The following bare Logfile keeps this
  // name, since nothing resets it between reads.
  read("Logfile = engine.log\r\n");
  EXPECT_STREQ(engine_options.log_file_name, "engine.log");
  read("Logfile\n");
  EXPECT_STREQ(engine_options.log_file_name, "engine.log");
  read("Logfile=   \n");
  EXPECT_STREQ(engine_options.log_file_name, "");
  read("Logfile=" + std::string(300, 'x') + "\n");
  EXPECT_EQ(strlen(engine_options.log_file_name), 241u);  // what fits in one 249-character line after the key
}

TEST_F(ConfigTest, PresenceKeysAndReportedNumbers) {
  // OwnBook and Ponder are switched on by their presence, so even Ponder=no yields 1.
  read("OwnBook\nPonder=no\nBookDepth=7\nHashSize=64\n");
  EXPECT_EQ(engine_options.own_book, 1);
  EXPECT_EQ(engine_options.ponder, 1);
  EXPECT_EQ(engine_options.book_depth, 7);
  EXPECT_EQ(engine_options.hash_size, 64);
}

TEST_F(ConfigTest, OwnBookReadsItsValue) {
  struct Case {
    const char* line;
    int own_book;
  } cases[] = {{"OwnBook=false\n", 0}, {"OwnBook = OFF\r\n", 0}, {"OwnBook=0\n", 0}, {"OwnBook=no\n", 0},
               {"OwnBook=true\n", 1}, {"OwnBook=1\n", 1}, {"OwnBook=on\n", 1}, {"OwnBook=\n", 1},
               {"OwnBook\n", 1}, {"OwnBook=falsely\n", 1}};
  for (const Case& c : cases) {
    // Start at the opposite value so each case passes only if the read actually set own_book.
    engine_options.own_book = 1 - c.own_book;
    read(c.line);
    EXPECT_EQ(engine_options.own_book, c.own_book) << c.line;
  }
}

TEST_F(ConfigTest, BookFileIsReadLikeLogfile) {
  const std::string saved = engine_options.book_file_name;
  read("BookFile= /usr/share/games/gnuchess/book.bin rest\n");
  EXPECT_STREQ(engine_options.book_file_name, "/usr/share/games/gnuchess/book.bin");
  read("BookFile\n");
  EXPECT_STREQ(engine_options.book_file_name, "/usr/share/games/gnuchess/book.bin");
  read("BookFile=my book.bin\r\n");
  EXPECT_STREQ(engine_options.book_file_name, "my");
  snprintf(engine_options.book_file_name, sizeof engine_options.book_file_name, "%s", saved.c_str());
}

TEST_F(ConfigTest, HugeNumbersAreClamped) {
  // A piece value stops at the king's, so sums over a board of such pieces
  // stay inside 32 bits; reported counts stop at the int range.
  read("WhitePawn=99999999999999999999\nBlackQueen=10000000\nHash=99999999999999999999\n");
  EXPECT_EQ(piece_value[PAWN], KING_VALUE);
  EXPECT_EQ(piece_value[-QUEEN], -KING_VALUE);
  EXPECT_EQ(engine_options.hash_size, 2147483647);
  // Thirty-two such pawns on a board: the material sum stays exact.
  Position pos{};
  reset_position(pos);
  int64_t expected = 0;
  // Ranks 3 to 6 on all 8 files give 32 pawns, each worth KING_VALUE plus its square's table
  // value, summed in 64 bits.
  for (int rank = 3; rank <= 6; ++rank)
    for (int file = 0; file < 8; ++file) {
      Square s = make_square(file, rank);
      pos.board[s] = PAWN;
      expected += int64_t{KING_VALUE} + piece_square_table[PAWN][s];
    }
  prepare_evaluation(pos);
  EXPECT_EQ(pos.material, expected);
}

TEST_F(ConfigTest, ASecondEqualsSignAppendsItsDigits) {
  // Digits after a second '=' are appended: 3=2 gives 32 and "5 = 1 0" gives 51, so blanks between
  // digits are skipped. BookDepth=4= stays 4.
  read("WhiteBishop=3=2\nBlackRook = 5 = 1 0\nNullmove=1=2\nBookDepth=4=\n");
  EXPECT_EQ(piece_value[BISHOP], 32);
  EXPECT_EQ(piece_value[-ROOK], -51);
  EXPECT_EQ(engine_options.nullmove_depth, 2);  // 12 is above the bound
  EXPECT_EQ(engine_options.book_depth, 4);
}

TEST(ProcessLogName, IdBeforeTheExtensionOrAtTheEnd) {
  struct Case {
    const char* name;
    const char* own_name;
  } cases[] = {{"Zolt.log", "Zolt.12345.log"},      {"zoltlog", "zoltlog.12345"},
               {"logs.d/zolt", "logs.d/zolt.12345"}, {"C:\\logs.d\\zolt", "C:\\logs.d\\zolt.12345"},
               {"a.b.txt", "a.b.12345.txt"},         {".zoltlog", ".zoltlog.12345"},
               {"", ".12345"}};
  char own_name[PROCESS_LOG_NAME_SIZE];
  for (const Case& c : cases) {
    process_log_name(c.name, 12345, own_name, PROCESS_LOG_NAME_SIZE);
    EXPECT_STREQ(own_name, c.own_name) << c.name;
  }
  // The longest configured name still gets its whole id.
  const std::string longest(255, 'x');
  // 4294967295 is the largest 32-bit unsigned value, so the result has 255 + 1 + 10 = 266
  // characters.
  process_log_name(longest.c_str(), 4294967295ul, own_name, PROCESS_LOG_NAME_SIZE);
  EXPECT_EQ(std::string(own_name), longest + ".4294967295");
}
