// Whole runs on N machines with pictures that the system's own decoders open:
// listed by what the decoders claim, converted as JPEG pictures are, checked on
// every run by opening their first frame, refused with their own error.
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "TestMachine.h"
#include "app/Texts.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Pics\\";

// What Windows 10 with the HEIF extension claims, spelled as its decoders spell it.
const std::vector<std::string> kWindowsDecoders = {
    ".bmp,.dib,.rle", ".jpeg,.jpe,.jpg,.jfif,.exif", ".png", ".gif", ".ico,.icon", ".tiff,.tif",
    ".dds", ".wdp,.jxr", ".heic,.heif,.hif,.avif", ".dng", ".cur"};

// A picture of `width` x `height` whose pixels all differ: blue x, green y, red
// their sum; with alpha, alpha is x * 60 % 256.
FakePicture Varied(int width, int height, bool alpha = false, int orientation = 1) {
  FakePicture picture{width, height, orientation, alpha, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.pixels.insert(picture.pixels.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                                   static_cast<uint8_t>(x + y)});
      if (alpha) picture.pixels.push_back(static_cast<uint8_t>(x * 60 % 256));
    }
  }
  return picture;
}

// The bitmap file's pixel at column x of shown row y, as blue, green, red.
Bytes PixelAt(const Bytes& bmp, int x, int y) {
  const int width = bmp[18] | bmp[19] << 8;
  const int height = bmp[22] | bmp[23] << 8;
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  const size_t at = 54 + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3;
  return Bytes(bmp.begin() + static_cast<std::ptrdiff_t>(at), bmp.begin() + static_cast<std::ptrdiff_t>(at) + 3);
}

class NMachineSystemPictures : public ::testing::Test {
 protected:
  NMachineSystemPictures() {
    SetUpMachine(machine, Kind::N, kFolder + "Quellar.exe");
    machine.decoders.claimedExtensions = kWindowsDecoders;
  }

  std::optional<std::string> Style() {
    return machine.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue);
  }
  const Bytes& Converted() { return machine.files.Get(kConvertedPicture)->bytes; }

  MemoryPlatform machine;
};

TEST_F(NMachineSystemPictures, ListsWhatTheDecodersClaimBesideTheProgramsOwnFormats) {
  const struct {
    const char* name;
    Kind kind;
    std::vector<std::string> claimed;
    std::vector<std::string> listed;
  } cases[] = {
      {"N, Windows' decoders", Kind::N, kWindowsDecoders,
       {"a.heic", "b.TIF", "c.tiff", "d.gif", "h.jpg", "j.jpeg", "l.jxr", "m.webp"}},
      // ".jpeg" by its own pattern: this volume keeps no short names.
      {"N, no decoders", Kind::N, {}, {"h.jpg", "j.jpeg", "m.webp"}},
      {"V keeps its own list", Kind::V, kWindowsDecoders, {"d.gif", "h.jpg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform m;
    SetUpMachine(m, c.kind, kFolder + "Quellar.exe");
    m.decoders.claimedExtensions = c.claimed;
    for (const char* name : {"a.heic", "b.TIF", "c.tiff", "d.gif", "e.ico", "f.cur", "g.dds", "h.jpg", "i.txt",
                             "j.jpeg", "k.rle", "l.jxr", "m.webp"}) {
      m.files.AddFile(kFolder + name);
    }
    StartProgram(m);
    EXPECT_EQ(m.shell.listItems, c.listed);
  }
}

TEST_F(NMachineSystemPictures, AHeicPictureWithoutAHeifDecoderIsNoPicture) {
  machine.decoders.claimedExtensions = {".tif;.tiff"};
  machine.files.AddFile(kFolder + "IMG_0001.HEIC", EncodeFakePicture(Varied(4, 3)));
  StartProgram(machine);
  EXPECT_EQ(MessageTexts(machine), std::vector<std::string>{texts::kCannotInstall});
  EXPECT_FALSE(machine.files.Exists(kConvertedPicture));
}

// Its short name keeps three letters of ".heic": the kind comes from the long name.
TEST_F(NMachineSystemPictures, APictureListedByItsShortNameIsConvertedByItsLongNamesKind) {
  MemoryFileSystem::File& fjord =
      machine.files.AddFile(kFolder + "\xC3\x85lesund.heic", EncodeFakePicture(Varied(40, 30)));  // Ålesund.heic
  fjord.nameOutsideCodePage = true;
  fjord.shortName = "ALESUN~1.HEI";
  Register(machine, Kind::N);
  StartProgram(machine);
  EXPECT_EQ(machine.desktop.wallpapers, std::vector<std::string>{kConvertedPicture});
  ASSERT_TRUE(machine.files.Exists(kConvertedPicture));
  EXPECT_EQ(machine.files.Get(kConvertedPicture)->bytes.size(), 54u + 40 * 3 * 30);
}

// ".jxl" begins as JPEG pictures do, ".tif" with no kind of the program's own:
// the whole extension decides.
TEST_F(NMachineSystemPictures, ANewChoiceIsConvertedAndASameDayRunOnlyOpensTheFrame) {
  for (const char* name : {"photo.jxl", "scan.tif"}) {
    SCOPED_TRACE(name);
    MemoryPlatform m;
    SetUpMachine(m, Kind::N, kFolder + "Quellar.exe");
    m.decoders.claimedExtensions = {".jxl", ".tif"};
    m.screen.bitsPerPixel = 8;  // converted in true colour all the same
    m.files.AddFile(kFolder + name, EncodeFakePicture(Varied(800, 600)));

    StartProgram(m);

    const Bytes& bmp = m.files.Get(kConvertedPicture)->bytes;
    ASSERT_EQ(bmp.size(), 54u + 800 * 3 * 600);
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(PixelAt(bmp, 0, 0), (Bytes{0, 0, 0}));
    EXPECT_EQ(PixelAt(bmp, 7, 5), (Bytes{7, 5, 12}));
    EXPECT_EQ(PixelAt(bmp, 799, 599), (Bytes{799 % 256, 599 % 256, (799 + 599) % 256}));
    EXPECT_EQ(m.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue), "2");
    EXPECT_EQ(m.journal.events, (std::vector<std::string>{std::string("message ") + texts::kInstalled,
                                                            "wallpaper " + kConvertedPicture}));
    EXPECT_EQ(m.decoders.copies, (std::vector<std::string>{"0+600"}));

    m.files.Lookup(kConvertedPicture)->bytes = {'k', 'e', 'p', 't'};
    m.registry.SetString(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue, "x");
    m.decoders.copies.clear();
    m.journal.events.clear();

    StartProgram(m);

    EXPECT_EQ(m.files.Get(kConvertedPicture)->bytes, (Bytes{'k', 'e', 'p', 't'}));
    EXPECT_TRUE(m.decoders.copies.empty());
    EXPECT_EQ(m.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue), "2");
    EXPECT_EQ(m.journal.events, std::vector<std::string>{"wallpaper " + kConvertedPicture});
  }
}

TEST_F(NMachineSystemPictures, RowsAreCopiedInBandsOfAFewMegabytes) {
  machine.files.AddFile(kFolder + "wide.heic", EncodeFakePicture(Varied(2000, 1000)));
  StartProgram(machine);
  // 4 MiB hold 699 rows of 6000 bytes.
  EXPECT_EQ(machine.decoders.copies, (std::vector<std::string>{"0+699", "699+301"}));
  EXPECT_EQ(PixelAt(Converted(), 3, 998), (Bytes{3, 998 % 256, 1001 % 256}));
}

TEST_F(NMachineSystemPictures, APortraitOnWindows10IsComposedAsEveryConvertedPictureIs) {
  machine.version.number = {10, 0};
  machine.screen.size = {64, 48};
  machine.files.AddFile(kFolder + "tall.heic", EncodeFakePicture(Varied(30, 40)));
  StartProgram(machine);
  const Bytes& bmp = Converted();
  EXPECT_EQ((std::vector<int>{bmp[18], bmp[22], bmp[28]}), (std::vector<int>{64, 48, 24}));
  EXPECT_EQ(Style(), "10");
}

TEST_F(NMachineSystemPictures, TransparentPixelsLieOverTheDesktopColour) {
  machine.desktop.backgroundColour = 0x123456;
  machine.files.AddFile(kFolder + "glass.heic", EncodeFakePicture(Varied(5, 2, true)));
  StartProgram(machine);
  // alpha 0, 60, 120, 180, 240 over blue 0x56, green 0x34, red 0x12:
  // (c * a + b * (255 - a) + 127) / 255
  EXPECT_EQ(PixelAt(Converted(), 0, 1), (Bytes{0x56, 0x34, 0x12}));
  EXPECT_EQ(PixelAt(Converted(), 1, 1), (Bytes{66, 40, 14}));
  EXPECT_EQ(PixelAt(Converted(), 4, 0), (Bytes{9, 3, 5}));
}

TEST_F(NMachineSystemPictures, TheOrientationTurnsThePictureAndItsSize) {
  const struct {
    int orientation;
    int shownWidth;
    Bytes topLeft;  // the stored pixel (x, y) that shows top left: blue x, green y, red x + y
  } cases[] = {
      {1, 800, {0, 0, 0}},
      {3, 800, {799 % 256, 599 % 256, (799 + 599) % 256}},
      {6, 600, {0, 599 % 256, 599 % 256}},
      {8, 600, {799 % 256, 0, 799 % 256}},
      {9, 800, {0, 0, 0}},  // no orientation: as stored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    MemoryPlatform m;
    SetUpMachine(m, Kind::N, kFolder + "Quellar.exe");
    m.decoders.claimedExtensions = {".heic"};
    m.screen.size = {768, 1024};
    m.files.AddFile(kFolder + "tall.heic", EncodeFakePicture(Varied(800, 600, false, c.orientation)));
    StartProgram(m);
    const Bytes& bmp = m.files.Get(kConvertedPicture)->bytes;
    EXPECT_EQ(bmp[18] | bmp[19] << 8, c.shownWidth);
    EXPECT_EQ(PixelAt(bmp, 0, 0), c.topLeft);
    // Measured as shown: only the upright portrait matches the portrait screen.
    EXPECT_EQ(m.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue),
              c.shownWidth == 600 ? "2" : "0");
  }
}

TEST_F(NMachineSystemPictures, ARefusedPictureEndsSameDayAndNewChoiceRunsWithItsErrorAndKeepsThePreviousPicture) {
  const Bytes good = EncodeFakePicture(Varied(64, 48));
  const struct {
    const char* name;
    const char* picture;
    Bytes bytes;
    std::string error;
    bool refusedByTheCheck;
  } cases[] = {
      {"no decoder takes it", "IMG_1.heic", {'f', 't', 'y', 'p'}, "HEIC image is not valid.", true},
      {"its extension in capitals", "scan.Tif", {}, "TIF image is not valid.", true},
      {"a frame of no pixels", "IMG_1.heic", EncodeFakePicture({0, 48, 1, false, {}}), "HEIC image is not valid.", true},
      {"past the bitmap file's 4 GiB", "IMG_1.heic", EncodeFakePicture({40000, 40000, 1, false, {}}), "Out of memory.",
       true},
      {"a row past 1 GiB of buffers", "IMG_1.heic", EncodeFakePicture({120000000, 1, 1, true, {}}), "Out of memory.",
       true},
      // Refused by the decoder only when its pixels are copied.
      {"cut short", "IMG_1.heic", Bytes(good.begin(), good.end() - 100), "HEIC image is not valid.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform m;
    SetUpMachine(m, Kind::N, kFolder + "Quellar.exe");
    m.decoders.claimedExtensions = {".heic", ".tif"};
    Register(m, Kind::N);
    m.files.AddFile(kFolder + c.picture, good);
    StartProgram(m);  // today's choice, converted
    ASSERT_TRUE(m.shell.messages.empty());
    m.files.Lookup(kConvertedPicture)->bytes = {'o', 'l', 'd'};
    m.files.Lookup(kFolder + c.picture)->bytes = c.bytes;
    for (const bool sameDay : {true, false}) {
      SCOPED_TRACE(sameDay ? "same day: only checked" : "new choice");
      if (!sameDay) RecordChoice(m, kFolder + "gone.jpg", "2000-01-01");
      m.shell.messages.clear();
      m.shell.windowShown = false;
      m.shell.quitPosted = false;
      m.desktop.wallpapers.clear();
      StartProgram(m);
      if (sameDay && !c.refusedByTheCheck) {
        EXPECT_TRUE(m.shell.messages.empty());
        continue;
      }
      EXPECT_EQ(m.shell.messages.size(), 1u);
      ExpectErrorBoxThenMainWindow(m, c.error);
      EXPECT_EQ(m.files.Get(kConvertedPicture)->bytes, (Bytes{'o', 'l', 'd'}));
      EXPECT_EQ(m.files.FilesIn(kLocalAppData + "\\Microsoft\\"), std::vector<std::string>{"Wallpaper1.bmp"});
    }
  }
}

}  // namespace
}  // namespace quellar
