// Whole runs on machines with pictures: the daily choice, the picture kind and
// the loading of JPEG pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "PictureFixtures.h"
#include "app/Program.h"
#include "platform/memory/MemoryPlatform.h"
#include "registry/RegistryLayout.h"
#include "TestMachine.h"

namespace quellar {
namespace {

using namespace quellar::testing;

// Runs the whole program against an in-memory machine and checks what it leaves behind: the
// recorded picture and date, the random seeds, the message boxes and the file names. A test
// installs the program, lays out pictures and often an earlier choice, then starts it once and
// reads the results. A seed is the sign that a new choice was drawn, and no seed that the recorded
// one stood. Tests that loop over cases swap in a new machine before installing, so nothing
// carries over.
const std::string kFolder = "C:\\Pics\\";

class DailyChoice : public ::testing::Test {
 protected:
  // An installed program in kFolder; `exeName` may be long.
  void Install(bool vMachine, const std::string& exeName = "Quellar.exe") {
    const Kind kind = vMachine ? Kind::V : Kind::N;
    SetUpMachine(*machine, kind, kFolder + exeName);
    Register(*machine, kind);
  }

  // The content is a valid JPEG whatever the extension says, so a decoding error can't come from a
  // picture added here.
  void AddPicture(const std::string& name) { machine->files.AddFile(kFolder + name, EncodeJpeg({16, 8})); }

  // Writes the full path without needing the file, so a deleted picture can be recorded too.
  void Record(const std::string& name, const std::string& date) { RecordChoice(*machine, kFolder + name, date); }

  // A value that was never written reads as "(none)", which sets it apart from an empty one.
  std::string Recorded(const char* name) {
    return machine->registry.String(kHkcu, layout::kGeneralKey, name).value_or("(none)");
  }

  void Run() { StartProgram(*machine); }

  std::vector<std::string> Messages() { return MessageTexts(*machine); }

  std::unique_ptr<MemoryPlatform> machine = std::make_unique<MemoryPlatform>();
};

// libjpeg raises this error for data that doesn't begin with a start-of-image marker; taking the
// number from its header keeps the text in step with the library built against.
const std::string kNotAJpeg = "JPEG error #" + std::to_string(JERR_NO_SOI) + ".";
const std::string kToday = "2026-12-16";
const std::string kYesterday = "2026-12-15";

// Two pictures are there so that keeping b.jpg differs from having no other choice, and the empty
// seeds rule out a lucky draw.
TEST_F(DailyChoice, KeepsTheRecordedPictureOnTheSameDay) {
  Install(false);
  AddPicture("a.jpg");
  AddPicture("b.jpg");
  Record("b.jpg", kToday);
  Run();
  EXPECT_EQ(Recorded(layout::kLastWallpaperValue), kFolder + "b.jpg");
  EXPECT_TRUE(machine->random.seeds.empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DailyChoice, ChoosesAnotherPictureOnANewDaySeededFromTheTimeOfDay) {
  Install(false);
  AddPicture("a.jpg");
  AddPicture("b.jpg");
  Record("b.jpg", kYesterday);
  machine->random.picks = {1, 1, 0};  // "b.jpg" twice is refused
  // 1 h 2 min 3 s 4 ms: 3600000 + 120000 + 3000 + 4. Each part is different, so a mix-up of units
  // changes the seed.
  machine->clock.millisecondsOfDay = 3723004;
  Run();
  EXPECT_EQ(Recorded(layout::kLastWallpaperValue), kFolder + "a.jpg");
  EXPECT_EQ(Recorded(layout::kLastDateValue), kToday);
  EXPECT_EQ(machine->random.seeds, std::vector<uint32_t>{3723004});
  // All three picks are used up: a refused picture leads to another draw, not to its neighbour in
  // the list.
  EXPECT_TRUE(machine->random.picks.empty());
}

// One case spoils a single condition of a state that would otherwise keep a.jpg.
struct RenewCase {
  const char* name;
  std::string exeName;
  std::string recordedDate;
  bool recordedPictureThere;
  int recordedYear;
};

// The name limit counts bytes: five double-byte characters and ".exe" are only 9 characters but 14
// bytes. The years 1979 and 2108 lie just outside 1980 to 2107, the range of a DOS date's
// seven-bit year.
TEST_F(DailyChoice, ChoosesAgainWheneverTheDayTestFails) {
  const RenewCase cases[] = {
      {"new day", "Quellar.exe", kYesterday, true, 2026},
      {"short date format changed", "Quellar.exe", "2026/12/16", true, 2026},
      {"recorded picture deleted", "Quellar.exe", kToday, false, 2026},
      {"recorded picture dated before 1980", "Quellar.exe", kToday, true, 1979},
      {"recorded picture dated after 2107", "Quellar.exe", kToday, true, 2108},
      {"13-byte executable name", "Quellar13.exe", kToday, true, 2026},
      {"five double-byte characters", "\xCE\xD2\xB5\xC4\xB1\xDA\xD6\xBD\xB0\xC9.exe", kToday, true, 2026},
  };
  for (const RenewCase& c : cases) {
    SCOPED_TRACE(c.name);
    machine = std::make_unique<MemoryPlatform>();
    Install(false, c.exeName);
    AddPicture("a.jpg");
    AddPicture("b.jpg");
    // c.jpg keeps the list at two. It is then b.jpg, c.jpg, so pick 0 takes b.jpg at once and pick
    // 1 stays unused; with a.jpg listed, 0 is refused and 1 takes b.jpg.
    if (!c.recordedPictureThere) machine->files.Delete(kFolder + "a.jpg"), AddPicture("c.jpg");
    else machine->files.Lookup(kFolder + "a.jpg")->lastWriteYear = c.recordedYear;
    Record("a.jpg", c.recordedDate);
    machine->random.picks = {0, 1};  // "a.jpg", the recorded one, is refused where it is listed
    Run();
    EXPECT_EQ(machine->random.seeds.size(), 1u);
    EXPECT_EQ(Recorded(layout::kLastWallpaperValue), kFolder + "b.jpg");
    EXPECT_EQ(Recorded(layout::kLastDateValue), kToday);
  }
}

// The other side of the limit: 8 + 4 = 12 bytes still pass the day test.
TEST_F(DailyChoice, TwelveByteNamesKeepThePicture) {
  Install(false, "Quellar1.exe");
  AddPicture("a.jpg");
  AddPicture("b.jpg");
  Record("a.jpg", kToday);
  Run();
  EXPECT_TRUE(machine->random.seeds.empty());
}

struct JpeCase {
  const char* name;
  bool vMachine;
  std::string picture, shortName;
  std::string fileAfter;  // the name the picture carries after the run
};

TEST_F(DailyChoice, RenamesAChosenJpeOnVMachinesOnly) {
  const JpeCase cases[] = {
      {"V machine", true, "a.jpe", "", "a.jpg"},
      {"V machine, upper case", true, "A.JPE", "", "A.jpg"},
      {"V machine, .JPEG listed through its short name", true, "Photo.JPEG", "PHOTO~1.JPE", "Photo.JPEG"},
      {"N machine", false, "a.jpe", "", "a.jpe"},
  };
  for (const JpeCase& c : cases) {
    SCOPED_TRACE(c.name);
    machine = std::make_unique<MemoryPlatform>();
    Install(c.vMachine);
    AddPicture(c.picture);
    machine->files.Lookup(kFolder + c.picture)->shortName = c.shortName;
    Run();
    EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages()[0]);
    // The record holds the name as listed, even where the file has since been renamed to .jpg.
    EXPECT_EQ(Recorded(layout::kLastWallpaperValue), kFolder + c.picture);
    // Comparing the sorted full listing also shows that a rename leaves no second copy behind.
    std::vector<std::string> names = machine->files.FilesIn(kFolder), expected = {c.fileAfter, "Quellar.exe"};
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }
}

TEST_F(DailyChoice, AFailedRenameDecodesWhateverCarriesTheNewName) {
  Install(true);
  AddPicture("a.jpe");
  // The taken name makes the rename fail. Since a.jpe is a valid JPEG and this isn't, the error
  // tells which of them was decoded.
  machine->files.AddFile(kFolder + "a.jpg", {'n', 'o', 't'});
  Record("a.jpg", kYesterday);  // so the new pick is "a.jpe"
  Run();
  EXPECT_TRUE(machine->files.Exists(kFolder + "a.jpe"));
  EXPECT_EQ(Messages(), std::vector<std::string>{kNotAJpeg});
}

// The .jpg extension sends the file to the JPEG decoder despite its GIF-like start. Date and
// picture are recorded only after a successful load, so both stay unset.
TEST_F(DailyChoice, AnInvalidJpegEndsTheRunBeforeTheChoiceIsRecorded) {
  Install(false);
  machine->files.AddFile(kFolder + "broken.jpg", {'G', 'I', 'F', '8'});
  Run();
  EXPECT_EQ(Messages(), std::vector<std::string>{kNotAJpeg});
  ExpectErrorBoxThenMainWindow(*machine, kNotAJpeg);
  EXPECT_EQ(Recorded(layout::kLastWallpaperValue), "(none)");
  EXPECT_EQ(Recorded(layout::kLastDateValue), "(none)");
}

TEST_F(DailyChoice, OddNamesAreNeverDecoded) {
  Install(false);
  // Listed through its short name only; a blank kind letter is no JPEG.
  machine->files.AddFile(kFolder + "sunset. jpg", {'x'}).shortName = "SUNSET~1.JPG";
  // The one-byte content would raise a JPEG error if decoded, so the lack of messages shows it was
  // passed over, though still chosen and recorded under its long name.
  Run();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Recorded(layout::kLastWallpaperValue), kFolder + "sunset. jpg");
}

}  // namespace
}  // namespace quellar
