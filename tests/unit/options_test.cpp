// The table of options: the announcement, "setoption" texts and Zolt.cfg
// lines, read through the same entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/book.h"
#include "frontend/options.h"
#include "position/state.h"
#include "search/multipv.h"
#include "search/limits.h"
#include "search/tt.h"

using namespace zolt;

namespace {

std::vector<std::string> announced_lines() {
  FILE* out = tmpfile();
  announce_options(out);
  rewind(out);
  std::vector<std::string> lines;
  char line[512];
  while (fgets(line, sizeof line, out)) lines.push_back(line);
  fclose(out);
  return lines;
}

const char* type_word(OptionType type) {
  switch (type) {
    case OptionType::CHECK: return "check";
    case OptionType::SPIN: return "spin";
    case OptionType::STRING: return "string";
    case OptionType::BUTTON: return "button";
    case OptionType::NONE: break;
  }
  return "";
}

// a is b, or b's first words ("Hash" and "Hash Size").
bool first_words_of(const std::string& a, const std::string& b) {
  return b.compare(0, a.size(), a) == 0 && (b.size() == a.size() || b[a.size()] == ' ');
}

// Every option setting "setoption" and Zolt.cfg may change, saved and restored.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine_options;
    saved_chess960_ = chess960;
  }
  void TearDown() override {
    set_book_file(saved_.book_file_name);
    engine_options = saved_;
    chess960 = saved_chess960_;
  }
  bool nothing_changed() const {
    return memcmp(&engine_options, &saved_, sizeof saved_) == 0 && chess960 == saved_chess960_;
  }
  EngineOptions saved_;
  int saved_chess960_ = 0;
};

}  // namespace

// One line per announced entry, in the table's order, with its type; the
// older OwnBook and the Zolt.cfg keys are not announced. No name is the
// first words of another and no key begins another, so the readers' order
// cannot matter.
TEST(OptionTable, AnnouncesItsEntriesInOrder) {
  const OptionTable table = option_table();
  const std::vector<std::string> lines = announced_lines();
  size_t line = 0;
  for (int i = 0; i < table.count; ++i) {
    const Option& option = table.entries[i];
    if (option.type == OptionType::SPIN) {
      EXPECT_LE(option.min, option.default_number) << option.name;
      EXPECT_LE(option.default_number, option.max) << option.name;
    }
    for (int j = 0; j < table.count; ++j) {
      const Option& other = table.entries[j];
      if (i == j) continue;
      if (option.name && other.name) {
        EXPECT_FALSE(first_words_of(option.name, other.name)) << option.name;
      }
      if (option.config_key && other.config_key) {
        EXPECT_NE(strncmp(option.config_key, other.config_key, strlen(option.config_key)), 0) << option.config_key;
      }
    }
    if (!option.announced) continue;
    ASSERT_LT(line, lines.size());
    const std::string start = std::string("option name ") + option.name + " type " + type_word(option.type);
    EXPECT_EQ(lines[line++].compare(0, start.size(), start), 0) << start;
  }
  EXPECT_EQ(line, lines.size());
  for (const std::string& text : lines) EXPECT_EQ(text.find("OwnBook"), std::string::npos) << text;
}

TEST_F(OptionsTest, NamesIgnoreCaseAndSpinsClampOrKeepTheirValue) {
  set_option("name multipv value 3\n");
  EXPECT_EQ(engine_options.multipv, 3);
  set_option("name MultiPV value 500");
  EXPECT_EQ(engine_options.multipv, MAX_MULTIPV);
  set_option("name MultiPV value 0");
  EXPECT_EQ(engine_options.multipv, MIN_MULTIPV);
  set_option("name MOVE OVERHEAD value -7\n");
  EXPECT_EQ(engine_options.move_overhead_ms, 0);
  set_option("name BookDepth value 12");
  set_option("name BookDepth value twelve");
  set_option("name BookDepth");
  EXPECT_EQ(engine_options.book_depth, 12);
  set_option("name bestbookmove value TRUE");
  EXPECT_EQ(engine_options.best_book_move, 1);
  set_option("name BestBookMove value yes");
  EXPECT_EQ(engine_options.best_book_move, 0);
  set_option("name BookFile value my book.bin \n");  // blanks inside the name stay
  EXPECT_STREQ(engine_options.book_file_name, "my book.bin");
}

TEST_F(OptionsTest, UnknownOptionsAndNearNamesChangeNothing) {
  for (const char* text : {"name MultiPVs value 3", "name Foo value 3", "MultiPV value 3", "name ponder value false",
                           "name Move value 3", "name", ""})
    set_option(text);
  EXPECT_TRUE(nothing_changed());
}

// UCI_Chess960 is read at a fixed column and case-sensitively only; OwnBook
// both at its column ("setoption OwnBook true") and by name.
TEST_F(OptionsTest, FixedColumnReadings) {
  chess960 = 0;
  set_option("name UCI_Chess960 value true\n");
  EXPECT_EQ(chess960, 1);
  set_option("name UCI_Chess960 value false\n");
  EXPECT_EQ(chess960, 0);
  set_option("name uci_chess960 value true\n");
  set_option(" name UCI_Chess960 value true\n");
  EXPECT_EQ(chess960, 0);
  set_option("OwnBook true\n");
  EXPECT_EQ(engine_options.own_book, 1);
  set_option("OwnBook false\n");
  EXPECT_EQ(engine_options.own_book, 0);
  set_option("name ownbook value TRUE\n");
  EXPECT_EQ(engine_options.own_book, 1);
}

// Zolt.cfg reads the same entries its own way: no clamping, the switch
// words of OwnBook, Hash kept for the start while "setoption" makes the
// table at once; an option without a key is not read from the file.
TEST_F(OptionsTest, ConfigLinesGoThroughTheTable) {
  const int megabytes = table_megabytes;
  apply_config_line("Hash=1\n");
  EXPECT_EQ(engine_options.hash_size, 1);
  EXPECT_EQ(table_megabytes, megabytes);
  set_option("name Hash value 1\n");
  EXPECT_EQ(table_megabytes, 1);
  set_option("name Hash value 0\n");
  EXPECT_EQ(table_megabytes, 0);
  apply_config_line("BookDepth=300\n");
  EXPECT_EQ(engine_options.book_depth, 300);
  apply_config_line("OwnBook=off\n");
  EXPECT_EQ(engine_options.own_book, 0);
  apply_config_line("OwnBook\n");
  EXPECT_EQ(engine_options.own_book, 1);
  apply_config_line("BookFile= a b\n");
  EXPECT_STREQ(engine_options.book_file_name, "a");
  apply_config_line("MultiPV=3\n");
  apply_config_line("useInternalOpeningBook=false\n");
  EXPECT_EQ(engine_options.multipv, saved_.multipv);
  EXPECT_EQ(engine_options.own_book, 1);
  resize_table(megabytes);
}
