/*
 * Checks how paths are split, extensions replaced and names matched against patterns when the text
 * holds double-byte characters. Tables pair an input with its expected parts or answer, and a
 * MemoryLocale tells the functions which bytes belong together. The difficult inputs are
 * characters whose second byte equals a backslash or a letter, since a search byte by byte would
 * take it for a separator or a match.
 */
#include "core/PathText.h"

#include <gtest/gtest.h>

#include "platform/memory/MemoryServices.h"

namespace quellar {
namespace {

struct PathCase {
  const char* name;
  std::string path;
  std::string folder;
  std::string file;
  std::string ext;
};

// "\x95\x5C" is one CP936 character whose second byte is a backslash.
const PathCase kPathCases[] = {
    {"plain", "C:\\Pictures\\Quellar.exe", "C:\\Pictures\\", "Quellar.exe", ".exe"},
    {"drive only", "C:Quellar.exe", "C:", "Quellar.exe", ".exe"},
    {"no folder", "photo.jpeg", "", "photo.jpeg", ".jpeg"},
    {"no extension", "C:\\Pictures\\README", "C:\\Pictures\\", "README", ""},
    {"dot in folder only", "C:\\my.pics\\photo", "C:\\my.pics\\", "photo", ""},
    {"blank after dot", "C:\\p\\sunset. jpg", "C:\\p\\", "sunset. jpg", ". jpg"},
    {"trail byte is a backslash", "C:\\a\x95\\b.jpg", "C:\\", "a\x95\\b.jpg", ".jpg"},
    {"trail byte ends the folder", "C:\\\x95\\\\x.bmp", "C:\\\x95\\\\", "x.bmp", ".bmp"},
    {"lone lead byte at the end", "C:\\p\\x\x95", "C:\\p\\", "x\x95", ""},
};

// Folder and file name together give back the whole path in these cases, and the folder keeps its
// closing backslash or colon. The extension includes its dot and is empty when the name has none.
TEST(PathText, SplitsDoubleByteTextAtRealSeparatorsOnly) {
  MemoryLocale cp936;
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractFilePath(c.path, cp936), c.folder);
    EXPECT_EQ(ExtractFileName(c.path, cp936), c.file);
    EXPECT_EQ(ExtractFileExt(c.path, cp936), c.ext);
  }
}

TEST(PathText, ChangesOnlyTheExtensionOfTheName) {
  MemoryLocale cp936;
  EXPECT_EQ(ChangeFileExt("C:\\p\\a.jpe", ".jpg", cp936), "C:\\p\\a.jpg");
  // The only dot belongs to the folder, so the new extension is added, not swapped in.
  EXPECT_EQ(ChangeFileExt("C:\\my.pics\\a", ".jpg", cp936), "C:\\my.pics\\a.jpg");
  EXPECT_EQ(ChangeFileExt("C:\\p\\a.b.JPE", ".jpg", cp936), "C:\\p\\a.b.jpg");
}

TEST(PathText, UpperCasesAsciiLettersOnly) {
  EXPECT_EQ(UpperCaseAscii(".jpe"), ".JPE");
  // The function takes no locale and works on single bytes: 0x61 becomes 0x41 even behind the lead
  // byte 0x95, while 0xE0 and 0x95 stay.
  EXPECT_EQ(UpperCaseAscii("a\xE0z\x95\x61"), "A\xE0Z\x95\x41");
}

struct PatternCase {
  std::string pattern;
  std::string name;
  bool matches;
};

// "\xCD\xBC" is one CP936 character; "\x95\x41" one whose second byte is "A".
const PatternCase kPatternCases[] = {
    {"*.jpg", "Beach.JPG", true},
    {"*.jpg", "beach.jpg.txt", false},
    {"*.jpe", "photo.jpeg", false},
    {"*.jpg", "a.b.jpg", true},
    {"*.jpg", "\xCD\xBC.jpg", true},
    {"?.jpg", "\xCD\xBC.jpg", true},  // one character, two bytes
    {"??.jpg", "\xCD\xBC.jpg", false},
    {"*a.jpg", "\x95\x41.jpg", false},  // a second byte is no letter
    {"*.webp", "\x7F\x7F.webp", true},
    {"*", "", true},
    {"*.jpg", "", false},
};

TEST(PathText, MatchesPatternsCharacterByCharacter) {
  MemoryLocale cp936;
  for (const PatternCase& c : kPatternCases) {
    // Letters match in either case, and the whole name must fit, so "*.jpg" refuses
    // "beach.jpg.txt".
    EXPECT_EQ(MatchesPattern(c.pattern, c.name, cp936), c.matches) << c.pattern << " " << c.name;
  }
  // Three characters for the drive and backslash, one for the byte pair, four for ".jpg": 8
  // characters in 9 bytes.
  EXPECT_EQ(CharacterCount("C:\\\xCD\xBC.jpg", cp936), 8u);
}

}  // namespace
}  // namespace quellar
