// How a text file the user saved in Notepad is told apart, and UTF-16's own form.
#include <gtest/gtest.h>

#include "core/TextEncoding.h"

namespace quellar {
namespace {

// A byte-order mark decides first, even when invalid UTF-8 follows it. Without one, bytes that are
// valid UTF-8 throughout, including none at all, count as UTF-8, and a single bad sequence makes
// the whole text code page text.
TEST(TextEncoding, TellsTheEncodingAsNotepadDoes) {
  const struct {
    const char* name;
    // The UTF-16 cases give their length of 4 explicitly, because a plain literal would end at its
    // first zero byte.
    std::string bytes;
    TextEncoding encoding;
  } cases[] = {
      {"empty", "", TextEncoding::Utf8},
      {"ASCII", "red.png\r\n", TextEncoding::Utf8},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBFred.png", TextEncoding::Utf8},
      {"a UTF-8 byte-order mark before bytes that are no UTF-8", "\xEF\xBB\xBF\xBA\xA3", TextEncoding::Utf8},
      {"UTF-16, little end first", std::string("\xFF\xFEr\0", 4), TextEncoding::Utf16LittleEndian},
      {"UTF-16, big end first", std::string("\xFE\xFF\0r", 4), TextEncoding::Utf16BigEndian},
      {"two, three and four bytes", "\xC2\x80 \xE0\xA0\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", TextEncoding::Utf8},
      {"just below and above the surrogates", "\xED\x9F\xBF \xEE\x80\x80", TextEncoding::Utf8},
      {"GBK: 海边", "\xBA\xA3\xB1\xDF", TextEncoding::CodePage},
      {"a surrogate's first", "\xED\xA0\x80", TextEncoding::CodePage},
      {"a surrogate's last", "\xED\xBF\xBF", TextEncoding::CodePage},
      {"an overlong two bytes", "\xC0\xAF", TextEncoding::CodePage},
      {"an overlong three bytes", "\xE0\x80\xAF", TextEncoding::CodePage},
      {"an overlong four bytes", "\xF0\x8F\xBF\xBF", TextEncoding::CodePage},
      {"past U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::CodePage},
      {"a continuation byte alone", "a\x80", TextEncoding::CodePage},
      {"a character cut short at the end", "a\xE6\xB5", TextEncoding::CodePage},
      {"a character cut short by a line end", "\xE6\xB5\r\n", TextEncoding::CodePage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectEncoding(c.bytes), c.encoding);
  }
}

// The flag is true for big end first. No byte-order mark is expected in the output: the
// little-endian form starts directly with "a" and a zero byte.
TEST(TextEncoding, Utf16BothWaysInEitherOrder) {
  // "a海😀": one byte, three bytes, a pair of surrogates.
  const std::string utf8 = "a\xE6\xB5\xB7\xF0\x9F\x98\x80";
  // The last character is U+1F600: less 0x10000 it leaves 0xF600, whose upper ten bits give D83D
  // and lower ten DE00. Each unit is stored low byte first, hence 3D D8 00 DE; the length of 8
  // keeps the zero bytes.
  const std::string little("a\0\x77\x6D\x3D\xD8\x00\xDE", 8);
  const std::string big("\0a\x6D\x77\xD8\x3D\xDE\x00", 8);
  EXPECT_EQ(Utf16FromUtf8(utf8, false), little);
  EXPECT_EQ(Utf16FromUtf8(utf8, true), big);
  // Converting back must join the surrogate pair into one four-byte sequence, not two three-byte
  // ones.
  EXPECT_EQ(Utf8FromUtf16(little, false), utf8);
  EXPECT_EQ(Utf8FromUtf16(big, true), utf8);
  // A surrogate without its partner stands for U+FFFD; an odd last byte is no unit.
  EXPECT_EQ(Utf8FromUtf16(std::string("\x3D\xD8" "b\0\x00\xDE" "c", 7), false), "\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quellar
