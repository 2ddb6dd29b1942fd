// Whole runs on N machines with WebP pictures: converted as JPEG pictures are,
// checked on every run, refused with their own error.
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "TestMachine.h"
#include "WebpFixtures.h"
#include "app/Texts.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Pics\\";
const std::string kPicture = kFolder + "sea.webp";

// Wallpaper1.bmp as it was before the run, and no temporary file beside it.
void ExpectPreviousPictureKept(MemoryPlatform& m) {
  EXPECT_EQ(m.files.Get(kConvertedPicture)->bytes, (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(m.files.FilesIn(kLocalAppData + "\\Microsoft\\"), std::vector<std::string>{"Wallpaper1.bmp"});
}

class NMachineWebp : public ::testing::Test {
 protected:
  NMachineWebp() { SetUpMachine(machine, Kind::N, kFolder + "Quellar.exe"); }

  std::optional<std::string> Style() {
    return machine.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue);
  }
  MemoryPlatform machine;
};

TEST_F(NMachineWebp, ConvertsTo24BitsOverTheDesktopColourAlsoOnAPaletteScreen) {
  machine.screen.bitsPerPixel = 8;
  machine.desktop.backgroundColour = 0x123456;
  Rgba halfClear;
  for (int i = 0; i < 800 * 600; ++i) halfClear.insert(halfClear.end(), {200, 100, 50, 128});
  machine.files.AddFile(kPicture, EncodeWebp(800, 600, halfClear, WebpKind::Lossless, true));

  StartProgram(machine);

  const Bytes& bmp = machine.files.Get(kConvertedPicture)->bytes;
  ASSERT_EQ(bmp.size(), 54u + 800 * 3 * 600);
  EXPECT_EQ(bmp[28], 24);
  // (c × 128 + b × 127 + 127) / 255, stored blue, green, red
  for (size_t at : {size_t{54}, bmp.size() - 3}) EXPECT_EQ(Bytes(bmp.begin() + at, bmp.begin() + at + 3), (Bytes{68, 76, 109}));
  EXPECT_EQ(Style(), "2");  // the decoded size is about the screen's
  EXPECT_EQ(machine.journal.events,
            (std::vector<std::string>{std::string("message ") + texts::kInstalled, "wallpaper " + kConvertedPicture}));
}

TEST_F(NMachineWebp, ARefusedPictureEndsSameDayAndNewChoiceRunsWithItsErrorAndKeepsThePreviousPicture) {
  const Bytes good = EncodeWebp(64, 48, Rgba(64 * 48 * 4, 150), WebpKind::Lossy, false);
  const struct {
    const char* name;
    Bytes bytes;
    std::string error;
  } pictures[] = {
      {"cut short", Truncated(good, good.size() - 20), "WebP image is not valid."},
      // refused by the check, before any conversion
      {"beyond the memory bound", WebpClaiming(16384, 16384), "Out of memory."},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.name);
    MemoryPlatform m;
    SetUpMachine(m, Kind::N, kFolder + "Quellar.exe");
    Register(m, Kind::N);
    m.files.AddFile(kPicture, good);
    StartProgram(m);  // today's choice, converted
    ASSERT_TRUE(m.shell.messages.empty());
    m.files.Lookup(kConvertedPicture)->bytes = {'o', 'l', 'd'};
    m.files.Lookup(kPicture)->bytes = p.bytes;
    for (const char* run : {"same day: only checked", "new choice"}) {
      SCOPED_TRACE(run);
      m.shell.messages.clear();
      m.shell.windowShown = false;
      m.shell.quitPosted = false;
      m.desktop.wallpapers.clear();
      StartProgram(m);
      EXPECT_EQ(m.shell.messages.size(), 1u);
      ExpectErrorBoxThenMainWindow(m, p.error);
      ExpectPreviousPictureKept(m);
      RecordChoice(m, kFolder + "gone.jpg", "2000-01-01");
    }
  }
}

}  // namespace
}  // namespace quellar
