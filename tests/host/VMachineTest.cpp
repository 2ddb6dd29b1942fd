// Whole runs on V machines: the shell's settings, the one-shot entry and the
// deferred apply it starts.
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "TestMachine.h"
#include "app/Program.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\My Pics\\";
const std::string kExe = kFolder + "Quellar.exe";
// The folder name contains a space, so the program's path stands in quotes and /temp follows
// outside them. The tests compare the Run entry with this whole string.
const std::string kDeferredCommand = "\"" + kExe + "\" /temp";

class VMachine : public ::testing::Test {
 protected:
  VMachine() {
    SetUpMachine(machine, Kind::V, kExe);
    Register(machine, Kind::V);
  }

  void Run(const std::string& argument = "") { StartProgram(machine, argument); }

  std::optional<RegistryValue> Value(RegistryRoot root, const std::string& key, const char* name) {
    return machine.registry.Value(root, key, name);
  }
  std::optional<std::string> String(RegistryRoot root, const std::string& key, const char* name) {
    return machine.registry.String(root, key, name);
  }

  // Successive Run calls in one test share this machine, so a later run starts from the registry
  // and files the earlier one left.
  MemoryPlatform machine;
};

// The shell's settings record as Windows lays it out, without and with the active desktop.
const std::vector<uint8_t> kPlainShellState = {0x1C, 0, 0, 0, 0x23, 0x08, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0,    0, 0, 0, 0,    0,    1, 0, 0, 0, 0x0A, 0, 0, 0};
// Differs from the plain record in one bit only: the fifth byte is 0x63 instead of 0x23, which is
// 0x40 added.
const std::vector<uint8_t> kActiveShellState = {0x1C, 0, 0, 0, 0x63, 0x08, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0,    0, 0, 0, 0,    0,    1, 0, 0, 0, 0x0A, 0, 0, 0};

struct VRun {
  const char* name;
  std::string picture;
  std::vector<uint8_t> bytes;
  // When false, the loop records the picture as today's choice before the program starts.
  bool newDay;
  // What the run leaves behind; nullopt: not written.
  bool activeDesktop;
  // The first is looked up under the desktop key, the other two under the general key, so one run
  // can be seen to write different places.
  std::optional<std::string> desktopStyle, generalStyle, generalWallpaper;
  bool deferredEntry;
};

// Bitmap rows expect the plain shell state and a Run entry, which leaves the wallpaper itself to a
// later /temp run. The other rows expect the active desktop bit, with style and path under the
// general key on a new day. A JPEG's style follows its size, "2" for 800 x 600 and "0" for 64 x
// 48, while the GIF, PNG and page rows get "0" although their bytes hold no usable picture.
TEST_F(VMachine, WritesTheShellsSettingsByPictureKind) {
  const std::string jpg = kFolder + "a.jpg";
  const VRun runs[] = {
      {"bitmap, new day", "a.bmp", Bitmap24(800, 600), true, false, std::nullopt, std::nullopt, std::nullopt, true},
      {"bitmap, same day", "a.bmp", Bitmap24(800, 600), false, false, std::nullopt, std::nullopt, std::nullopt, true},
      {"dib, new day", "a.dib", Bitmap24(800, 600), true, false, std::nullopt, std::nullopt, std::nullopt, true},
      {"jpeg, new day", "a.jpg", EncodeJpeg({800, 600}), true, true, "2", "2", jpg, false},
      {"small jpeg, new day", "a.jpg", EncodeJpeg({64, 48}), true, true, "0", "0", jpg, false},
      {"jpeg stored sideways is measured as stored", "a.jpg",
       EncodeJpeg({.width = 800, .height = 600, .app1Segments = {ExifBlock(6)}}), true, true, "2", "2", jpg, false},
      {"jpeg, same day", "a.jpg", EncodeJpeg({800, 600}), false, true, std::nullopt, std::nullopt, std::nullopt, false},
      {"gif, new day", "a.gif", {'G', 'I', 'F'}, true, true, "0", "0", kFolder + "a.gif", false},
      {"png, new day", "a.png", {}, true, true, "0", "0", kFolder + "a.png", false},
      {"html page, new day", "a.htm", {}, true, true, "0", "0", kFolder + "a.htm", false},
  };
  for (const VRun& r : runs) {
    SCOPED_TRACE(r.name);
    MemoryPlatform m;
    SetUpMachine(m, Kind::V, kExe);
    Register(m, Kind::V);
    m.files.AddFile(kFolder + r.picture, r.bytes);
    // On the same day the JPEG row expects no style or path to be written, yet the shell state is
    // still switched. A bitmap gets its Run entry on either day.
    if (!r.newDay) {
      RecordChoice(m, kFolder + r.picture, m.clock.today);
    }

    StartProgram(m);

    EXPECT_TRUE(m.shell.messages.empty());
    // No row sets a wallpaper directly in this run, not even the bitmap rows, whose picture waits
    // for the deferred command.
    EXPECT_TRUE(m.desktop.wallpapers.empty());
    const std::optional<RegistryValue> shellState = m.registry.Value(kHkcu, layout::kExplorerKey, layout::kShellStateValue);
    // Must be an ASSERT, since the lines below dereference the value. A failure here ends the
    // whole test, so later rows go unchecked.
    ASSERT_TRUE(shellState.has_value());
    EXPECT_EQ(shellState->data, r.activeDesktop ? kActiveShellState : kPlainShellState);
    EXPECT_EQ(shellState->type, kRegBinary);
    const std::optional<RegistryValue> flags = m.registry.Value(kHkcu, layout::kComponentsKey, layout::kGeneralFlagsValue);
    EXPECT_EQ(flags.has_value(), r.activeDesktop);
    // A missing value was already compared with the row's expectation above; the guard only keeps
    // the dereference valid.
    if (flags) {
      EXPECT_EQ(flags->type, kRegDword);
      // The number 1 as a 32-bit value, lowest byte first.
      EXPECT_EQ(flags->data, (std::vector<uint8_t>{1, 0, 0, 0}));
    }
    EXPECT_EQ(m.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue), r.desktopStyle);
    EXPECT_EQ(m.registry.String(kHkcu, layout::kGeneralKey, layout::kWallpaperStyleValue), r.generalStyle);
    EXPECT_EQ(m.registry.String(kHkcu, layout::kGeneralKey, layout::kWallpaperValue), r.generalWallpaper);
    EXPECT_EQ(m.registry.String(kHklm, layout::kRunKey, layout::kDeferredApplyValue),
              r.deferredEntry ? std::optional<std::string>(kDeferredCommand) : std::nullopt);
    // An absent value would fail here: the program must leave the desktop key's wallpaper present
    // and empty, also where the general key received a path.
    EXPECT_EQ(m.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperValue), "");
  }
}

// Two runs on one machine: the first leaves the Run entry, the second is started with the argument
// that entry carries and does the applying.
TEST_F(VMachine, TheDeferredApplySetsTheRecordedBitmapForTheSession) {
  machine.files.AddFile(kFolder + "a.dib", Bitmap24(800, 600));
  Run();
  // Without the entry, /temp is treated as an ordinary start, so the rest of the test would prove
  // nothing about the deferred apply.
  ASSERT_EQ(String(kHklm, layout::kRunKey, layout::kDeferredApplyValue), kDeferredCommand);
  // Read between the two runs, so the comparison below shows whether the /temp run changed the
  // recorded date.
  const auto record = String(kHkcu, layout::kGeneralKey, layout::kLastDateValue);

  Run("/temp");

  // The entry is gone after one use, so the apply does not repeat at the next start.
  EXPECT_FALSE(Value(kHklm, layout::kRunKey, layout::kDeferredApplyValue).has_value());
  EXPECT_EQ(String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue), "2");
  EXPECT_EQ(machine.desktop.wallpapers, std::vector<std::string>{kFolder + "a.dib"});
  EXPECT_EQ(String(kHkcu, layout::kGeneralKey, layout::kLastDateValue), record);
  EXPECT_TRUE(machine.shell.messages.empty());
  EXPECT_FALSE(machine.shell.windowShown);
}

// The Run entry and the record are written by hand instead of by a first run, which lets the
// record and the file disagree, as they do after a deletion.
TEST_F(VMachine, TheDeferredApplyTakesAnyRecordedFileAsABitmap) {
  struct Case {
    const char* name;
    std::optional<std::string> recorded;
    // nullopt means that no file exists, which differs from a file of no bytes: the first raises
    // an error, the second is applied.
    std::optional<std::vector<uint8_t>> bytes;
    std::string error;  // empty: applied
  };
  const std::string path = kFolder + "a.bmp";
  // In the cut-off row, an 8 x 8 bitmap at 24 bits needs 54 bytes of headers and 192 of pixels, so
  // 60 bytes leave valid headers with only 6 bytes of pixels. That is why it fails as a read error
  // and not as an invalid image.
  const Case cases[] = {
      {"empty file", path, std::vector<uint8_t>{}, ""},
      {"no record", std::nullopt, std::nullopt, "Cannot open file "},
      {"record of a deleted file", path, std::nullopt, "Cannot open file " + path + "."},
      {"not a bitmap", path, EncodeJpeg({}), "Bitmap image is not valid."},
      {"cut-off bitmap", path, Truncated(Bitmap24(8, 8), 60), "Stream read error."},
      {"JPEG data inside a bitmap", path, WithPixels(WithCompression(BitmapHeader(8, 8, 0, 40, 54), 4, 10), 10),
       "Bitmap image is not valid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform m;
    SetUpMachine(m, Kind::V, kExe);
    Register(m, Kind::V);
    m.registry.SetString(kHklm, layout::kRunKey, layout::kDeferredApplyValue, kDeferredCommand);
    if (c.recorded) m.registry.SetString(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue, *c.recorded);
    if (c.bytes) m.files.AddFile(path, *c.bytes);
    StartProgram(m, "/temp");
    // Expected of every row: the entry is removed whether or not the apply succeeds, so a bad
    // picture cannot raise its message at each start.
    EXPECT_FALSE(m.registry.Value(kHklm, layout::kRunKey, layout::kDeferredApplyValue).has_value());
    if (c.error.empty()) {
      EXPECT_TRUE(m.shell.messages.empty());
      EXPECT_EQ(m.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue), "0");
      EXPECT_EQ(m.desktop.wallpapers, std::vector<std::string>{path});
    } else {
      EXPECT_EQ(m.shell.messages.size(), 1u);
      ExpectErrorBoxThenMainWindow(m, c.error);
    }
  }
}

// No Run entry is set up here, and then the argument in either case leads to a normal run. A JPEG
// makes that visible, because a normal run writes its path under the general key, while a deferred
// one would set a wallpaper directly.
TEST_F(VMachine, TheDeferredArgumentAloneDoesNothingSpecial) {
  machine.files.AddFile(kFolder + "a.jpg", EncodeJpeg({800, 600}));
  for (const char* argument : {"/temp", "/TEMP"}) {
    Run(argument);
    EXPECT_TRUE(machine.desktop.wallpapers.empty()) << argument;
    EXPECT_EQ(String(kHkcu, layout::kGeneralKey, layout::kWallpaperValue), kFolder + "a.jpg");
  }
}

}  // namespace
}  // namespace quellar
