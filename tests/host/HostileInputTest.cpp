// Inputs sized to hurt: each run must end in bounded time and memory, with the
// program's own error where there is one.
#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "PictureFixtures.h"
#include "TestMachine.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Pics\\";

// A real JPEG whose frame header claims `width` x `height`, with the data of 8 x 8.
Bytes JpegClaiming(uint16_t width, uint16_t height, bool progressive = false) {
  Bytes bytes = EncodeJpeg({8, 8, JpegColour::Rgb, progressive});
  for (size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
      bytes[i + 5] = uint8_t(height >> 8), bytes[i + 6] = uint8_t(height);
      bytes[i + 7] = uint8_t(width >> 8), bytes[i + 8] = uint8_t(width);
      break;
    }
  }
  return bytes;
}

class HostileInput : public ::testing::Test {
 protected:
  HostileInput() {
    SetUpMachine(machine, Kind::N, kFolder + "Quellar.exe");
    Register(machine, Kind::N);
    machine.files.AddFile(kConvertedPicture, {'o', 'l', 'd'});
  }
  MemoryPlatform machine;
};

TEST_F(HostileInput, AJpegClaiming65500SquarePixelsIsNeverWrittenOut) {
  machine.files.AddFile(kFolder + "huge.jpg", JpegClaiming(65500, 65500));
  StartProgram(machine);
  // Its bitmap file would pass the format's 4 GiB.
  ASSERT_EQ(machine.shell.messages.size(), 1u);
  EXPECT_EQ(machine.shell.messages[0].text, "Out of memory.");
  EXPECT_TRUE(machine.shell.windowShown);
  EXPECT_EQ(machine.files.Get(kConvertedPicture)->bytes, (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(machine.files.FilesIn(kLocalAppData + "\\Microsoft\\"), std::vector<std::string>{"Wallpaper1.bmp"});

  // Nothing was recorded, so the same day's next run tries again, and fails as
  // plainly, rather than showing yesterday's Wallpaper1.bmp as today's choice.
  EXPECT_FALSE(machine.registry.Value(kHkcu, layout::kGeneralKey, layout::kLastDateValue).has_value());
  machine.shell.messages.clear();
  StartProgram(machine);
  ASSERT_EQ(machine.shell.messages.size(), 1u);
  EXPECT_EQ(machine.shell.messages[0].text, "Out of memory.");
  EXPECT_EQ(machine.files.Get(kConvertedPicture)->bytes, (Bytes{'o', 'l', 'd'}));
}

TEST_F(HostileInput, AProgressiveJpegClaiming65500SquarePixelsIsRefusedByTheDecoder) {
  // Checking a progressive picture keeps all its coefficients: 12 GB here.
  machine.files.AddFile(kFolder + "huge.jpg", JpegClaiming(65500, 65500, true));
  StartProgram(machine);
  ASSERT_EQ(machine.shell.messages.size(), 1u);
  EXPECT_EQ(machine.shell.messages[0].text, "JPEG error #" + std::to_string(JERR_NO_BACKING_STORE) + ".");
  EXPECT_TRUE(machine.shell.windowShown);
}

// The bounds of the conversion come from the header, so a same-day run, which
// only checks, refuses what a new choice's conversion would refuse, alike.
TEST_F(HostileInput, AJpegPastTheConversionsBoundsIsRefusedAlikeOnSameDayAndNewChoiceRuns) {
  const std::string kNoBackingStore = "JPEG error #" + std::to_string(JERR_NO_BACKING_STORE) + ".";
  const struct {
    const char* name;
    uint16_t width, height;
    int screenBits;
    std::string error;  // empty: accepted
  } cases[] = {
      {"a 24-bit bitmap past 4 GiB", 40000, 36000, 32, "Out of memory."},
      {"a palette screen's whole picture past the decoder's memory", 20000, 20000, 8, kNoBackingStore},
      {"the same picture on a true-colour screen", 20000, 20000, 32, ""},
  };
  for (const auto& c : cases) {
    for (const bool newDay : {false, true}) {
      if (c.error.empty() && newDay) continue;  // a conversion of 1.2 GB proves nothing more
      SCOPED_TRACE(std::string(c.name) + (newDay ? ", new choice" : ", same day"));
      MemoryPlatform m;
      SetUpMachine(m, Kind::N, kFolder + "Quellar.exe");
      Register(m, Kind::N);
      m.screen.bitsPerPixel = c.screenBits;
      m.files.AddFile(kConvertedPicture, {'o', 'l', 'd'});
      m.files.AddFile(kFolder + "huge.jpg", JpegClaiming(c.width, c.height));
      RecordChoice(m, kFolder + "huge.jpg", newDay ? "2026-12-15" : m.clock.today);

      StartProgram(m);

      if (c.error.empty()) {
        EXPECT_TRUE(m.shell.messages.empty());
        continue;
      }
      ExpectErrorBoxThenMainWindow(m, c.error);
      EXPECT_EQ(m.files.Get(kConvertedPicture)->bytes, (Bytes{'o', 'l', 'd'}));
      EXPECT_EQ(m.files.FilesIn(kLocalAppData + "\\Microsoft\\"), std::vector<std::string>{"Wallpaper1.bmp"});
    }
  }
}

TEST_F(HostileInput, AJpegThatFitsIsWrittenEvenWhenItsDataRunsOut) {
  machine.files.AddFile(kFolder + "tall.jpg", JpegClaiming(64, 20000));
  StartProgram(machine);
  EXPECT_TRUE(machine.shell.messages.empty());
  EXPECT_EQ(machine.files.Get(kConvertedPicture)->bytes.size(), 54u + 64 * 3 * 20000);
}

TEST_F(HostileInput, AFolderOfTenThousandPicturesStillEndsInARun) {
  for (int i = 0; i < 10000; ++i) machine.files.AddFile(kFolder + "p" + std::to_string(i) + ".bmp", Bitmap24(4, 3));
  StartProgram(machine);
  EXPECT_TRUE(machine.shell.messages.empty());
  EXPECT_EQ(machine.shell.listItems.size(), 10000u);
  EXPECT_EQ(machine.shell.listItems.front(), "p0.bmp");
  EXPECT_EQ(machine.desktop.wallpapers.size(), 1u);
}

}  // namespace
}  // namespace quellar
