// Whole runs on N machines: the picture handed to the desktop, "Wallpaper1.bmp"
// and the installation message.
#include <gtest/gtest.h>

#include <algorithm>

#include "PictureFixtures.h"
#include "PngFixtures.h"
#include "TestMachine.h"
#include "app/Program.h"
#include "app/Texts.h"

namespace quellar {
namespace {

using namespace quellar::testing;

// Runs the whole program on a machine held in memory and checks what a run leaves behind: files,
// registry values, the wallpaper handed over, message boxes and the run lock. A test puts pictures
// into the folder that also holds the program, starts it, then reads the machine's state. State
// lasts from one run to the next, so tests of a later run plant marker bytes or registry values
// first and look whether they survive. Tables of unrelated cases take a fresh machine for each
// case, while tests of repeated runs keep one.
const std::string kFolder = "C:\\Pics\\";

class NMachine : public ::testing::Test {
 protected:
  void SetUp() override { SetUpMachine(machine, Kind::N, kFolder + "Quellar.exe"); }

  // A second call stands for a later start on the same machine: files, registry and the day's
  // record are still there, and so are messages and journal entries unless the test clears them.
  void Run() { StartProgram(machine); }

  std::optional<std::string> Style() {
    return machine.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue);
  }

  // Returns a copy, so bytes taken after one run stay as they were when the test overwrites the
  // file. A missing file gives an empty vector, which fails a size check instead of following a
  // null pointer.
  std::vector<uint8_t> Converted() {
    const auto* file = machine.files.Get(kConvertedPicture);
    return file ? file->bytes : std::vector<uint8_t>{};
  }

  MemoryPlatform machine;
};

// The machine is not registered here, unlike in most tests below, and that is what brings the
// installation message. The journal keeps messages and wallpaper changes in one list, so comparing
// it whole proves their order too.
TEST_F(NMachine, FirstRunConvertsTheJpegAndTellsTheUserBeforeTheWallpaperChanges) {
  machine.files.AddFile(kFolder + "sea.jpg", EncodeJpeg({800, 600}));
  Run();
  const std::vector<uint8_t> bmp = Converted();
  // 54 bytes of headers, then 600 rows of 800 * 3 = 2400 bytes. 2400 is a multiple of 4, so the
  // rows need no padding.
  ASSERT_EQ(bmp.size(), 54u + 800 * 3 * 600);
  EXPECT_EQ(bmp[18] | bmp[19] << 8, 800);
  EXPECT_EQ(Style(), "2");
  EXPECT_EQ(machine.journal.events,
            (std::vector<std::string>{std::string("message ") + texts::kInstalled, "wallpaper " + kConvertedPicture}));
  EXPECT_EQ(machine.shell.messages.at(0).flags, kMbOk);
  EXPECT_FALSE(machine.shell.windowShown);
}

TEST_F(NMachine, SameDayRunsReuseTheConvertedFileAndShowNothing) {
  Register(machine, Kind::N);
  machine.files.AddFile(kFolder + "sea.jpg", EncodeJpeg({640, 480}));
  Run();
  const std::vector<uint8_t> first = Converted();
  // Bytes no conversion would write: if they are still there after the second run, the file was
  // not made again. The style "x" below works the other way round and must be replaced.
  machine.files.Lookup(kConvertedPicture)->bytes = {'k', 'e', 'p', 't'};
  machine.registry.SetString(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue, "x");
  machine.journal.events.clear();

  Run();

  EXPECT_EQ(first.size(), 54u + 640 * 3 * 480);
  EXPECT_EQ(Converted(), (std::vector<uint8_t>{'k', 'e', 'p', 't'}));
  EXPECT_EQ(Style(), "0");  // still worked out from the decoded picture
  EXPECT_EQ(machine.journal.events, std::vector<std::string>{"wallpaper " + kConvertedPicture});
}

// Two programs started at one logon on a new day (a machine-wide and a per-user
// entry, say): the later waits for the earlier, then reads the record it left.
TEST_F(NMachine, TwoRunsAtOneLogonConvertOnceAndTheLaterKeepsTheDaysPicture) {
  Register(machine, Kind::N);
  RecordChoice(machine, kFolder + "sea.jpg", "2026-12-15");
  machine.files.AddFile(kFolder + "sea.jpg", EncodeJpeg({64, 48}));
  machine.files.AddFile(kFolder + "sky.jpg", EncodeJpeg({48, 64}));
  // Two picks are supplied so that a second choice would not run short; the count of seeds below
  // shows that only one was made.
  machine.random.picks = {1, 1};
  // Runs a complete earlier program inside the later one, at the point where the later one waits.
  // The marker is planted after the earlier run has converted, so the later run would destroy it
  // by converting again.
  machine.runLock.earlierRun = [&] {
    Run();
    EXPECT_EQ(Converted().size(), 54u + 48 * 3 * 64);
    machine.files.Lookup(kConvertedPicture)->bytes = {'k', 'e', 'p', 't'};
  };

  Run();

  EXPECT_TRUE(machine.runLock.waited);
  // One wait of a minute for each of the two runs, the nested one included.
  EXPECT_EQ(machine.runLock.waits, (std::vector<uint32_t>{60000, 60000}));
  EXPECT_FALSE(machine.runLock.held);
  EXPECT_EQ(machine.random.seeds.size(), 1u);  // one choice between them
  EXPECT_EQ(Converted(), (std::vector<uint8_t>{'k', 'e', 'p', 't'}));
  // Only the record tells which picture was taken: 64 x 48 and 48 x 64 both give a file of 54 +
  // 9216 bytes.
  EXPECT_EQ(machine.registry.String(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue), kFolder + "sky.jpg");
  EXPECT_EQ(machine.desktop.wallpapers, (std::vector<std::string>{kConvertedPicture, kConvertedPicture}));
  EXPECT_EQ(Style(), "0");
  EXPECT_TRUE(machine.shell.messages.empty());
}

TEST_F(NMachine, ARunGoesOnAfterAMinuteOfWaitingAndLetsTheNextGoOnAfterAnError) {
  Register(machine, Kind::N);
  machine.files.AddFile(kFolder + "sea.jpg", EncodeJpeg({64, 48}));
  // The lock is never handed over here, so the run must give up waiting and still convert and
  // apply its picture.
  machine.runLock.heldByAHungRun = true;
  Run();
  EXPECT_EQ(machine.runLock.waits, std::vector<uint32_t>{60000});
  EXPECT_EQ(Converted().size(), 54u + 64 * 3 * 48);
  EXPECT_EQ(machine.desktop.wallpapers, std::vector<std::string>{kConvertedPicture});

  machine.runLock.heldByAHungRun = false;
  machine.files.AddFile(kFolder + "sea.jpg", Bytes{'n', 'o', 't'});
  // Yesterday's date makes the next run choose and convert again, so that it meets the three bytes
  // that are no JPEG. The lock must be free after this failed run as well.
  machine.registry.SetString(kHkcu, layout::kGeneralKey, layout::kLastDateValue, "2026-12-15");
  Run();
  EXPECT_TRUE(machine.shell.windowShown);
  EXPECT_FALSE(machine.runLock.held);
}

// Works on its own copy and flips the lowest bit of one byte, so the caller's picture stays whole
// for the other cases. An offset past the end throws.
Bytes Changed(Bytes bytes, size_t at) {
  bytes.at(at) ^= 0x01;
  return bytes;
}

// Half-transparent orange over a dark blue desktop.
PngPicture HalfClearPng(int width, int height) {
  PngPicture picture{.width = width, .height = height, .colour = kRgba};
  for (int i = 0; i < width * height; ++i) picture.samples.insert(picture.samples.end(), {200, 100, 50, 128});
  return picture;
}

TEST_F(NMachine, APngIsConvertedInTrueColourWithItsTransparencyOverTheDesktopColour) {
  machine.desktop.backgroundColour = 0x204060;
  // A palette screen would give a JPEG an 8-bit file; a PNG gets 24 bits all the same.
  machine.screen.bitsPerPixel = 8;
  machine.files.AddFile(kFolder + "sea.png", EncodePng(HalfClearPng(800, 600)));
  Run();
  const std::vector<uint8_t> bmp = Converted();
  ASSERT_EQ(bmp.size(), 54u + 800 * 3 * 600);
  EXPECT_EQ(bmp[28], 24);
  // The first pixel in the file, as blue, green, red. With alpha 128 over the desktop's red 32,
  // green 64, blue 96, blue is (50 * 128 + 96 * 127 + 127) / 255 = 73; green comes to 82 and red
  // to 116 in the same way.
  EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 54, bmp.begin() + 57), (std::vector<uint8_t>{73, 82, 116}));
  EXPECT_EQ(Style(), "2");  // the size rule on the decoded size
  EXPECT_EQ(machine.journal.events,
            (std::vector<std::string>{std::string("message ") + texts::kInstalled, "wallpaper " + kConvertedPicture}));
}

TEST_F(NMachine, ASameDayRunWithABrokenPngEndsWithItsErrorAndKeepsThePicture) {
  Register(machine, Kind::N);
  Bytes png = EncodePng(HalfClearPng(64, 48));
  machine.files.AddFile(kFolder + "sea.png", png);
  // This good run records the day's choice, which makes the second one a same-day run that only
  // checks the picture.
  Run();
  ASSERT_EQ(Converted().size(), 54u + 64 * 3 * 48);
  machine.files.Lookup(kConvertedPicture)->bytes = {'k', 'e', 'p', 't'};
  png[FindChunk(png, "IEND") - 1] ^= 1;  // the pixel data's CRC
  machine.files.Lookup(kFolder + "sea.png")->bytes = png;
  machine.shell.messages.clear();
  machine.shell.quitPosted = false;
  machine.desktop.wallpapers.clear();

  Run();

  ExpectErrorBoxThenMainWindow(machine, "PNG image is not valid.");
  EXPECT_EQ(machine.shell.messages.size(), 1u);
  EXPECT_EQ(Converted(), (std::vector<uint8_t>{'k', 'e', 'p', 't'}));
  // The folder holds nothing else, so no temporary file was left beside the picture.
  EXPECT_EQ(machine.files.FilesIn(kLocalAppData + "\\Microsoft\\"), std::vector<std::string>{"Wallpaper1.bmp"});
}

// A new choice checks only what its conversion could not refuse before it
// writes: a PNG claiming rows its data lacks would first make a huge file.
TEST_F(NMachine, ANewChoiceOfABrokenPngEndsWithItsErrorKeepsThePictureAndLeavesNoFile) {
  const Bytes good = EncodePng(HalfClearPng(64, 48));
  // 48 samples are four rows of four pixels with three colours each, against the 100000 rows that
  // the first case's header claims.
  const PngPicture fourRows = {.width = 4, .height = 4, .colour = kRgb, .samples = std::vector<unsigned>(48, 7)};
  const struct {
    const char* name;
    Bytes png;
    bool converting;  // the check before the conversion lets it through
  } cases[] = {
      {"more rows claimed than the data holds",
       Joined({PngHeader(4, 100000, 8, kRgb), PngChunk("IDAT", PngData(fourRows)), PngChunk("IEND", {})}), false},
      {"cut short in the pixel data", Truncated(good, FindChunk(good, "IDAT") + 40), false},
      {"bad CRC in the pixel data", Changed(good, FindChunk(good, "IEND") - 1), true},
      {"no end marker", Truncated(good, FindChunk(good, "IEND")), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform fresh;
    SetUpMachine(fresh, Kind::N, kFolder + "Quellar.exe");
    Register(fresh, Kind::N);
    fresh.files.AddFile(kConvertedPicture, {'o', 'l', 'd'});
    fresh.files.AddFile(kFolder + "sea.png", c.png);

    StartProgram(fresh);

    ExpectErrorBoxThenMainWindow(fresh, "PNG image is not valid.");
    EXPECT_EQ(fresh.files.Get(kConvertedPicture)->bytes, (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(fresh.files.FilesIn(kLocalAppData + "\\Microsoft\\"), std::vector<std::string>{"Wallpaper1.bmp"});
    // The conversion writes to a ".tmp" file beside the picture. Its creation in the list of
    // operations shows that the conversion had begun, even though the file is gone by the end.
    const bool created = std::count(fresh.files.operations.begin(), fresh.files.operations.end(),
                                    "create " + kConvertedPicture + ".tmp") > 0;
    EXPECT_EQ(created, c.converting);
    // With no date recorded, the failed choice does not count as today's.
    EXPECT_FALSE(fresh.registry.Value(kHkcu, layout::kGeneralKey, layout::kLastDateValue).has_value());
  }
}

TEST_F(NMachine, PaletteScreensGetThe8BitFileAndAnUnknownDepthCountsAsTrueColour) {
  const struct {
    int screenBits;
    int fileBits;
  } depths[] = {{0, 24}, {4, 8}, {8, 8}, {16, 24}, {32, 24}};
  for (const auto& d : depths) {
    SCOPED_TRACE(d.screenBits);
    MemoryPlatform fresh;
    SetUpMachine(fresh, Kind::N, kFolder + "Quellar.exe");
    fresh.files.AddFile(kFolder + "sea.jpg", EncodeJpeg({16, 8}));
    fresh.screen.bitsPerPixel = d.screenBits;
    StartProgram(fresh);
    const std::vector<uint8_t>& bmp = fresh.files.Get(kConvertedPicture)->bytes;
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[28], d.fileBits);
    // The 8-bit file has 1078 bytes before its pixels: 54 of headers and 256 palette entries of 4
    // bytes. Its rows are 16 bytes and the 24-bit rows 48, both without padding.
    EXPECT_EQ(bmp.size(), d.fileBits == 8 ? 1078u + 16 * 8 : 54u + 16 * 3 * 8);
  }
}

// The colour of the shown pixel (x, y) of a 24-bit bitmap file.
Rgb PixelAt(const std::vector<uint8_t>& bmp, int x, int y) {
  const int width = bmp.at(18) | bmp.at(19) << 8, height = bmp.at(22) | bmp.at(23) << 8;
  const size_t at = 54 + static_cast<size_t>(height - 1 - y) * ((width * 3 + 3) & ~3) + 3 * x;
  return {bmp.at(at + 2), bmp.at(at + 1), bmp.at(at)};
}

TEST_F(NMachine, SidewaysPhotosAreShownUprightAndMeasuredAsShown) {
  // Stored landscape, 800 x 600, near the screen's shape: stretched if taken as
  // stored. Turned a quarter it is a portrait, which is not stretched.
  const JpegPicture stored{.width = 800, .height = 600, .app1Segments = {ExifBlock(6)}};
  machine.files.AddFile(kFolder + "portrait.jpg", EncodeJpeg(stored));
  Run();
  const std::vector<uint8_t> bmp = Converted();
  // The size is the same whether or not the picture was turned, so the width and height below are
  // what prove the turn.
  ASSERT_EQ(bmp.size(), 54u + 600 * 3 * 800);
  EXPECT_EQ(bmp[18] | bmp[19] << 8, 600);
  EXPECT_EQ(bmp[22] | bmp[23] << 8, 800);
  EXPECT_EQ(Style(), "0");
  // Turned clockwise: the stored bottom-left corner is shown top-left.
  const struct {
    // A shown pixel (x, y) comes from the stored pixel (y, 599 - x): shown (599, 799) is stored
    // (799, 0).
    int shownX, shownY, storedX, storedY;
  } corners[] = {{0, 0, 0, 599}, {599, 0, 0, 0}, {0, 799, 799, 599}, {599, 799, 799, 0}};
  for (const auto& c : corners) {
    const Rgb seen = PixelAt(bmp, c.shownX, c.shownY), want = ExpectedColour(stored, c.storedX, c.storedY);
    // JPEG loses a little colour, so the channels are compared within 8 steps.
    EXPECT_NEAR(seen.red, want.red, 8) << c.shownX << "," << c.shownY;
    EXPECT_NEAR(seen.green, want.green, 8) << c.shownX << "," << c.shownY;
    EXPECT_NEAR(seen.blue, want.blue, 8) << c.shownX << "," << c.shownY;
  }

  // The same day: the tag alone gives the size, nothing is converted again.
  machine.files.Lookup(kConvertedPicture)->bytes = {'k', 'e', 'p', 't'};
  machine.registry.SetString(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue, "x");
  Run();
  EXPECT_EQ(Converted(), (std::vector<uint8_t>{'k', 'e', 'p', 't'}));
  EXPECT_EQ(Style(), "0");
}

TEST_F(NMachine, JfifPicturesAreJpegPictures) {
  machine.files.AddFile(kFolder + "saved.jfif", EncodeJpeg({800, 600}));
  Run();
  EXPECT_EQ(MessageTexts(machine), std::vector<std::string>{texts::kInstalled});
  EXPECT_EQ(Converted().size(), 54u + 800 * 3 * 600);
  EXPECT_EQ(Style(), "2");
  EXPECT_EQ(machine.desktop.wallpapers, std::vector<std::string>{kConvertedPicture});
}

struct BitmapRun {
  const char* name;
  std::string picture;
  std::vector<uint8_t> bytes;
  std::string style;
};

TEST_F(NMachine, HandsBitmapsAndOddNamesOverAsTheyAre) {
  // A file of no bytes is handed over without an error and gets style "0", whereas a bitmap with a
  // damaged header or missing pixels ends the run in the failure test below.
  const BitmapRun runs[] = {
      {"bitmap near the screen's size", "sea.bmp", Bitmap24(800, 600), "2"},
      {"device-independent bitmap", "sea.dib", Bitmap24(1024, 768), "0"},
      {"empty bitmap", "empty.bmp", {}, "0"},
  };
  for (const BitmapRun& r : runs) {
    SCOPED_TRACE(r.name);
    machine.files.AddFile(kFolder + r.picture, r.bytes);
    Register(machine, Kind::N);
    machine.desktop.wallpapers.clear();
    Run();
    EXPECT_TRUE(machine.shell.messages.empty());
    EXPECT_EQ(Style(), r.style);
    EXPECT_EQ(machine.desktop.wallpapers, std::vector<std::string>{kFolder + r.picture});
    EXPECT_EQ(machine.files.Get(kFolder + r.picture)->bytes, r.bytes);
    EXPECT_FALSE(machine.files.Exists(kConvertedPicture));
    // The machine is shared by the cases, so the picture must go or the next run could choose it
    // again.
    machine.files.Delete(kFolder + r.picture);
  }
}

TEST_F(NMachine, ANameWithABlankAfterTheDotIsAppliedUntouched) {
  Register(machine, Kind::N);
  // Only the short name ends in ".JPG"; the long name's extension is ". jpg", with the blank. The
  // file is therefore neither converted nor measured: 800 x 600 gives style "2" as a JPEG, but "0"
  // here.
  machine.files.AddFile(kFolder + "sunset. jpg", EncodeJpeg({800, 600})).shortName = "SUNSET~1.JPG";
  Run();
  EXPECT_TRUE(machine.shell.messages.empty());
  EXPECT_EQ(Style(), "0");
  EXPECT_EQ(machine.desktop.wallpapers, std::vector<std::string>{kFolder + "sunset. jpg"});
  EXPECT_FALSE(machine.files.Exists(kConvertedPicture));
}

struct FailedRun {
  const char* name;
  std::function<void(MemoryPlatform&)> setUp;
  std::string error;
};

TEST_F(NMachine, FailuresEndTheRunBeforeTheStyleAndTheWallpaper) {
  const FailedRun runs[] = {
      {"not a bitmap", [](MemoryPlatform& m) { m.files.AddFile(kFolder + "a.bmp", EncodeJpeg({})); },
       "Bitmap image is not valid."},
      {"PNG data inside a bitmap",
       [](MemoryPlatform& m) {
         std::vector<uint8_t> b = Bitmap24(10, 10);
         b[28] = 0, b[30] = 5;  // no bit count, compression 5
         m.files.AddFile(kFolder + "a.dib", b);
       },
       "Bitmap image is not valid."},
      {"cut-off bitmap",
       [](MemoryPlatform& m) {
         // The headers stay valid and only the last pixel byte is missing, so the error is one of
         // reading and not of an invalid image.
         std::vector<uint8_t> b = Bitmap24(10, 10);
         b.pop_back();
         m.files.AddFile(kFolder + "a.bmp", b);
       },
       "Stream read error."},
      {"no local application data",
       [](MemoryPlatform& m) {
         // Without this key the local folder comes out empty, and the path in the error starts at
         // "\\Microsoft".
         m.registry.DeleteKey(kHkcu, layout::kShellFoldersKey);
         m.files.AddFile(kFolder + "a.jpg", EncodeJpeg({}));
       },
       "Cannot create file \\Microsoft\\Wallpaper1.bmp."},
      {"broken PNG",
       [](MemoryPlatform& m) { m.files.AddFile(kFolder + "a.png", Truncated(EncodePng(HalfClearPng(8, 8)), 60)); },
       "PNG image is not valid."},
      {"disk full",
       [](MemoryPlatform& m) {
         m.files.freeBytes = 100;
         m.files.AddFile(kFolder + "a.jpg", EncodeJpeg({}));
       },
       "Stream write error."},
  };
  for (const FailedRun& r : runs) {
    SCOPED_TRACE(r.name);
    MemoryPlatform fresh;
    SetUpMachine(fresh, Kind::N, kFolder + "Quellar.exe");
    Register(fresh, Kind::N);
    r.setUp(fresh);
    StartProgram(fresh);
    EXPECT_EQ(fresh.shell.messages.size(), 1u);
    ExpectErrorBoxThenMainWindow(fresh, r.error);
    // The style was absent on the fresh machine, so its absence now shows that the run ended
    // before writing it.
    EXPECT_FALSE(fresh.registry.Value(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue).has_value());
    EXPECT_EQ(fresh.files.FilesIn(kLocalAppData + "\\Microsoft\\"), std::vector<std::string>{});
  }
}

struct RetriedConversion {
  const char* name;
  std::function<void(MemoryPlatform&)> fault, mend;
  std::string error;
};

// The choice is recorded only once Wallpaper1.bmp holds it: after a failed save
// or replace the record still says yesterday, so the next run converts again
// instead of showing yesterday's picture, styled for today's, all day.
TEST_F(NMachine, AFailedConversionIsTriedAgainByTheNextRun) {
  const RetriedConversion cases[] = {
      {"Wallpaper1.bmp locked by another program", [](MemoryPlatform& m) { m.files.Lock(kConvertedPicture); },
       [](MemoryPlatform& m) { m.files.Lookup(kConvertedPicture)->locked = false; },
       "Cannot create file " + kConvertedPicture + "."},
      {"Wallpaper1.bmp read-only",
       [](MemoryPlatform& m) { m.files.Lookup(kConvertedPicture)->attributes |= kAttrReadOnly; },
       [](MemoryPlatform& m) { m.files.Lookup(kConvertedPicture)->attributes = 0; },
       "Cannot create file " + kConvertedPicture + "."},
      {"disk full", [](MemoryPlatform& m) { m.files.freeBytes = 100; },
       [](MemoryPlatform& m) { m.files.freeBytes = UINT64_MAX; }, "Stream write error."},
  };
  for (const RetriedConversion& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform m;
    SetUpMachine(m, Kind::N, kFolder + "Quellar.exe");
    Register(m, Kind::N);
    m.files.AddFile(kFolder + "sea.jpg", EncodeJpeg({800, 600}));
    // Must exist before the fault is set, because two of the faults look this file up to change
    // it.
    m.files.AddFile(kConvertedPicture, {'o', 'l', 'd'});
    RecordChoice(m, kFolder + "sea.jpg", "2026-12-15");
    c.fault(m);

    StartProgram(m);

    ExpectErrorBoxThenMainWindow(m, c.error);
    EXPECT_EQ(m.files.Get(kConvertedPicture)->bytes, (Bytes{'o', 'l', 'd'}));
    // The record names the same picture before and after, so the date alone shows that the failed
    // run did not write it.
    EXPECT_EQ(m.registry.String(kHkcu, layout::kGeneralKey, layout::kLastDateValue), "2026-12-15");

    // The same day, once the fault is gone.
    c.mend(m);
    m.shell.messages.clear();
    StartProgram(m);

    EXPECT_EQ(MessageTexts(m), std::vector<std::string>{});
    EXPECT_EQ(m.files.Get(kConvertedPicture)->bytes.size(), 54u + 800 * 3 * 600);
    EXPECT_EQ(m.registry.String(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue), kFolder + "sea.jpg");
    EXPECT_EQ(m.registry.String(kHkcu, layout::kGeneralKey, layout::kLastDateValue), "2026-12-16");
    EXPECT_EQ(m.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue), "2");
    // The list was not cleared between the runs: a single entry means that the failed run handed
    // nothing to the desktop.
    EXPECT_EQ(m.desktop.wallpapers, std::vector<std::string>{kConvertedPicture});
  }
}

}  // namespace
}  // namespace quellar
