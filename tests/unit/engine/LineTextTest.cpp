// Outside text in one-line messages: control bytes and broken UTF-8 escaped, long text cut at a
// character's start with its length said, whole characters of any script kept.
#include "engine/LineText.hpp"
#include "engine/Log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shardsight::engine;

TEST(LineText, EscapesWhatATerminalWouldActOnAndKeepsEveryCharacter) {
  struct Case {
    std::string text;
    std::string printable;
    std::string quoted;
  };
  // The escape-sequence row gives its length of 9, because a string made from the literal alone
  // would end at the zero byte. C2 9B is well-formed UTF-8 but encodes a control character, so
  // both of its bytes are escaped. Quotes and backslashes are left alone by the plain form and
  // escaped by the quoted one.
  const Case cases[] = {
      {"plain", "plain", "\"plain\""},
      {"line\nbreak\ttab\r", "line\\nbreak\\ttab\\r", "\"line\\nbreak\\ttab\\r\""},
      {std::string("\x1b[31mred\x00", 9), "\\x1b[31mred\\x00", "\"\\x1b[31mred\\x00\""},
      {"del\x7f c1\xc2\x9b", "del\\x7f c1\\xc2\\x9b", "\"del\\x7f c1\\xc2\\x9b\""},
      {"Fortschritt \xc3\xbc \xd0\xbf\xd1\x80\xd0\xb8 \xe2\x80\xb2",
       "Fortschritt \xc3\xbc "
       "\xd0\xbf\xd1\x80\xd0\xb8 \xe2\x80\xb2",
       "\"Fortschritt \xc3\xbc \xd0\xbf\xd1\x80\xd0\xb8 "
       "\xe2\x80\xb2\""},
      {"broken \xff\xc3 end", "broken \\xff\\xc3 end", "\"broken \\xff\\xc3 end\""},
      {"say \"hi\" \\", "say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printable);
    EXPECT_EQ(printable_for_line(c.text), c.printable);
    EXPECT_EQ(quoted_for_line(c.text), c.quoted);
  }
}

// The limit counts bytes and can be passed slightly: with 3, the cut would fall inside the second
// two-byte letter, so it moves on to byte 4 and two letters stay. The ellipsis and the length come
// on top.
TEST(LineText, LongTextIsCutAtACharactersStartAndSaysHowLongItWas) {
  // The prefix has 37 bytes, which with 10000 letters makes 10037. The first 20 end after "oct";
  // in the quoted form the length stands outside the closing quote.
  const std::string uri = "data:application/octet-stream;base64," + std::string(10000, 'A');
  EXPECT_EQ(printable_for_line(uri, 20), "data:application/oct\xe2\x80\xa6 (10037 bytes)");
  EXPECT_EQ(quoted_for_line(uri, 20), "\"data:application/oct\xe2\x80\xa6\" (10037 bytes)");
  // Two-byte letters: the cut never splits one.
  EXPECT_EQ(printable_for_line("\xd0\xbf\xd1\x80\xd0\xb8", 3),
            "\xd0\xbf\xd1\x80\xe2\x80\xa6 (6 bytes)");
  // Seven bytes with a limit of seven: text that just fits gets neither an ellipsis nor a length.
  EXPECT_EQ(printable_for_line("exactly", 7), "exactly");
}

TEST(LineText, EveryLogLineIsOneLineOfPrintableText) {
  std::vector<std::string> lines;
  const LogSink previous =
      set_log_sink([&lines](LogLevel, const std::string& line) { lines.push_back(line); });
  log_warning("level", "a\nb\x1b[2Jc");
  // Put back before the assertions, because a failing ASSERT leaves the test at once and the sink
  // would go on pointing at a vector that is gone.
  set_log_sink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "shardsight: warning: level: a\\nb\\x1b[2Jc");
}
