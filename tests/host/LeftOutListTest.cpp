// The list of pictures left out, as the user saves it from Notepad: every
// encoding Notepad writes, names spelt as the file system takes them, and a
// list that cannot be read never replaced.
#include <gtest/gtest.h>

#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryServices.h"
#include "wallpaper/LeftOutList.h"

namespace quellar {
namespace {

// Checks the list on the level of bytes: each test puts a list file into a file system held in
// memory, calls the load, filter and add functions on it, and compares both the names they give
// and the bytes left in the file. Names inside the program are in the code page, whatever encoding
// the file has, so loading has to convert to it and adding has to convert back. An add keeps the
// file's own encoding and existing lines, and reports through its result whether it wrote
// anything.
const std::string kList = "C:\\Users\\me\\AppData\\Local\\QuellarLeftOut-0000000000000000.txt";
const std::string kSea = "2019\\\xBA\xA3\xB1\xDF\\sea.png";  // 2019\海边\sea.png, as the code page holds it
const std::vector<std::string> kPictures = {"red.png", "blue.png", kSea};

// Widens ASCII alone, by setting a zero byte beside each character: 'r' becomes 72 00 with the
// little end first and 00 72 with the big end first. Other characters need their units spelt out,
// as the folder name's are below.
std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string units;
  for (char c : ascii) units += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return units;
}

// Each encoding's list of "red.png" and 2019\海边\sea.png, and the same list
// with "blue.png" added as the program must add it.
struct EncodedList {
  const char* name;
  std::string before, after;
};

std::vector<EncodedList> EncodedLists() {
  // The length of 16 is given because a string built from a bare literal would end at its first
  // zero byte. The literals are split because a hex escape takes in every hex digit after it, so
  // \x00 followed directly by 0 would be read as one escape.
  const std::string seaLe("2\x00" "0\x00" "1\x00" "9\x00\\\x00\x77\x6D\xB9\x8F\\\x00", 16);
  const std::string seaBe("\x00" "2\x00" "0\x00" "1\x00" "9\x00\\\x6D\x77\x8F\xB9\x00\\", 16);
  return {
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFred.png\r\n2019\\\xE6\xB5\xB7\xE8\xBE\xB9\\sea.png\r\n",
       "\xEF\xBB\xBFred.png\r\n2019\\\xE6\xB5\xB7\xE8\xBE\xB9\\sea.png\r\nblue.png\r\n"},
      {"UTF-8 without one, the last line open", "red.png\r\n2019\\\xE6\xB5\xB7\xE8\xBE\xB9\\sea.png",
       "red.png\r\n2019\\\xE6\xB5\xB7\xE8\xBE\xB9\\sea.png\r\nblue.png\r\n"},
      {"ANSI (GBK), as Notepad saved it before 2019", "red.png\r\n" + kSea + "\r\n", "red.png\r\n" + kSea + "\r\nblue.png\r\n"},
      {"ANSI, lines ending in LF alone and the last open", "red.png\n" + kSea, "red.png\n" + kSea + "\r\nblue.png\r\n"},
      {"ANSI, the last line ended by a CR alone", "red.png\r\n" + kSea + "\r", "red.png\r\n" + kSea + "\r\nblue.png\r\n"},
      {"UTF-16, little end first (Notepad's \"Unicode\")",
       "\xFF\xFE" + Utf16("red.png\r\n", false) + seaLe + Utf16("sea.png\r\n", false),
       "\xFF\xFE" + Utf16("red.png\r\n", false) + seaLe + Utf16("sea.png\r\nblue.png\r\n", false)},
      {"UTF-16, big end first, the last line open",
       "\xFE\xFF" + Utf16("red.png\r\n", true) + seaBe + Utf16("sea.png", true),
       "\xFE\xFF" + Utf16("red.png\r\n", true) + seaBe + Utf16("sea.png\r\nblue.png\r\n", true)},
  };
}

// The stand-by text tells a missing file from an empty one when a comparison fails.
std::string Bytes(const MemoryFileSystem& files) {
  const MemoryFileSystem::File* file = files.Get(kList);
  return file ? std::string(file->bytes.begin(), file->bytes.end()) : "(none)";
}

void AddList(MemoryFileSystem& files, const std::string& bytes) {
  files.AddFolder("C:\\Users\\me\\AppData\\Local");
  files.AddFile(kList, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(LeftOutList, ReadsAndAddsToAListInEachEncodingNotepadSaves) {
  for (const EncodedList& c : EncodedLists()) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    MemoryLocale locale;
    AddList(files, c.before);
    EXPECT_EQ(LoadLeftOut(files, kList, locale), (std::vector<std::string>{"red.png", kSea}));
    EXPECT_EQ(WithoutLeftOut(kPictures, LoadLeftOut(files, kList, locale), locale),
              std::vector<std::string>{"blue.png"});
    EXPECT_TRUE(AddToLeftOut(files, kList, "blue.png", locale));
    // Comparing bytes catches a list rewritten in another encoding, a lost byte-order mark, and a
    // new name run onto an open last line. A line ended by CR alone gets only the LF it lacks.
    EXPECT_EQ(Bytes(files), c.after);
    EXPECT_EQ(LoadLeftOut(files, kList, locale), (std::vector<std::string>{"red.png", kSea, "blue.png"}));
  }
}

// The mark, seven units and the lone "x" make 17 bytes. The add must complete the last unit with a
// zero byte first; otherwise every unit it appends would be split across two and read as other
// characters.
TEST(LeftOutList, AnOddLastByteOfAUtf16ListBecomesAUnitAndTheNewLineIsRead) {
  MemoryFileSystem files;
  MemoryLocale locale;
  AddList(files, "\xFF\xFE" + Utf16("red.png", false) + "x");
  EXPECT_TRUE(AddToLeftOut(files, kList, "blue.png", locale));
  EXPECT_EQ(Bytes(files), "\xFF\xFE" + Utf16("red.png", false) + Utf16("x\r\nblue.png\r\n", false));
  EXPECT_EQ(LoadLeftOut(files, kList, locale), (std::vector<std::string>{"red.pngx", "blue.png"}));
}

TEST(LeftOutList, ALineNamesAPictureAsTheFileSystemMatchesNames) {
  const struct {
    const char* line;
    std::vector<std::string> kept;
  } cases[] = {
      {"RED.PNG", {"blue.png", kSea}},
      {"Red.Png", {"blue.png", kSea}},
      {"red.png.", {"blue.png", kSea}},
      {"red.png   ", {"blue.png", kSea}},
      {"red.png . ", {"blue.png", kSea}},
      {"2019/\xBA\xA3\xB1\xDF/SEA.PNG", {"red.png", "blue.png"}},
      {"\xA3\xF2\xA3\xE5\xA3\xE4.png", kPictures},  // full-width "ｒｅｄ" is another name
      {"red.pn", kPictures},
      {" red.png", kPictures},
      {"red", kPictures},
      {"\\red.png", kPictures},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MemoryFileSystem files;
    MemoryLocale locale;
    AddList(files, std::string(c.line) + "\r\n");
    EXPECT_EQ(WithoutLeftOut(kPictures, LoadLeftOut(files, kList, locale), locale), c.kept);
    // A picture listed in any spelling is not listed twice.
    const bool listed = c.kept.size() < kPictures.size();
    // Picks the picture that the line names: if red.png is still kept although something was left
    // out, the line named the sea picture. Where the line names nothing, red.png is the one added.
    const std::string picture = listed && c.kept.front() == "red.png" ? kSea : "red.png";
    EXPECT_EQ(AddToLeftOut(files, kList, picture, locale), !listed);
    // A refused add leaves the line in the user's own spelling, byte for byte.
    EXPECT_EQ(Bytes(files), listed ? std::string(c.line) + "\r\n" : std::string(c.line) + "\r\nred.png\r\n");
  }
  // Full-width letters fold as Latin ones do.
  MemoryFileSystem files;
  MemoryLocale locale;
  // Capital and small full-width letters differ in their second byte only, D2 against F2 for the
  // first letter.
  AddList(files, "\xA3\xD2\xA3\xC5\xA3\xC4.png\r\n");  // ＲＥＤ.png
  EXPECT_EQ(WithoutLeftOut({"\xA3\xF2\xA3\xE5\xA3\xE4.png", "b.png"}, LoadLeftOut(files, kList, locale), locale),
            std::vector<std::string>{"b.png"});
}

TEST(LeftOutList, AListThatIsThereButCannotBeReadWholeIsNotReplaced) {
  const std::string list = "\xEF\xBB\xBFred.png\r\nblue.png\r\n";
  const struct {
    const char* name;
    void (*fault)(MemoryFileSystem&);
  } cases[] = {
      {"held open by another program, or refused", [](MemoryFileSystem& files) { files.Lock(kList); }},
      {"a read error part of the way", [](MemoryFileSystem& files) { files.Lookup(kList)->readableBytes = 12; }},
      {"a read error at once", [](MemoryFileSystem& files) { files.Lookup(kList)->readableBytes = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    MemoryLocale locale;
    AddList(files, list);
    c.fault(files);
    EXPECT_FALSE(AddToLeftOut(files, kList, kSea, locale));
    files.Lookup(kList)->locked = false;
    EXPECT_EQ(Bytes(files), list);
  }
  // No list yet: a new one, in UTF-8 after a byte-order mark.
  MemoryFileSystem files;
  MemoryLocale locale;
  files.AddFolder("C:\\Users\\me\\AppData\\Local");
  EXPECT_TRUE(AddToLeftOut(files, kList, kSea, locale));
  // The literal is split after the mark because the 2 of 2019 would otherwise be taken into the
  // escape \xBF.
  EXPECT_EQ(Bytes(files), "\xEF\xBB\xBF" "2019\\\xE6\xB5\xB7\xE8\xBE\xB9\\sea.png\r\n");
}

}  // namespace
}  // namespace quellar
