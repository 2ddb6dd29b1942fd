// The lock screen showing the day's picture too: the desktop menu's switch, the
// pictures handed over, the files kept for them, refusals and the removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>

#include "PictureFixtures.h"
#include "PngFixtures.h"
#include "TestMachine.h"

namespace quellar {
namespace {

using namespace quellar::testing;

// Runs the whole program against a machine held in memory and checks what each start leaves behind
// for the lock screen. Three things have to agree after every run: the "LockScreen" value in the
// user's registry, the wording of the menu's switch, and the picture files with the lock screen's
// prefix in the local application data folder. The machine keeps its state from one start to the
// next, so a test's later runs build on its earlier ones. The fake lock screen counts every call,
// and records separately the path and bytes of the pictures it accepted.
const std::string kFolder = "C:\\Pictures\\";
const std::string kExe = kFolder + "Quellar.exe";
const std::string kSwitchKey = "Software\\Classes\\DesktopBackground\\Shell\\Quellar\\shell\\07LockScreen";
const std::string kTurnOn = "\xCB\xF8\xC6\xC1\xD2\xB2\xD3\xC3\xC3\xBF\xC8\xD5\xB1\xDA\xD6\xBD";   // 锁屏也用每日壁纸
const std::string kTurnOff = "\xCB\xF8\xC6\xC1\xB2\xBB\xD3\xC3\xC3\xBF\xC8\xD5\xB1\xDA\xD6\xBD";  // 锁屏不用每日壁纸
const std::string kCannotSet = "\xB2\xBB\xC4\xDC\xC9\xE8\xD6\xC3\xCB\xF8\xC6\xC1\xCD\xBC\xC6\xAC!";  // 不能设置锁屏图片!
const std::string kUninstalled = "\xD0\xB6\xD4\xD8\xB3\xC9\xB9\xA6!";  // 卸载成功!
const std::string kLockFilePrefix = "QuellarLockScreen-";

// An installed N machine with Windows 10, a 64 x 48 screen and two flat
// pictures, a red one and a blue one; its last choice was long ago.
std::unique_ptr<MemoryPlatform> Windows10() {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, Kind::N, kExe);
  Register(*m, Kind::N);
  m->version.number = {10, 0};
  m->screen.size = {64, 48};
  m->files.AddFile(kFolder + "red.png", FlatPng(80, 60, 200, 0, 0));
  m->files.AddFile(kFolder + "blue.png", FlatPng(80, 60, 0, 0, 200));
  // The recorded picture is not in the folder, and its date is long past, so the first start has
  // to choose between the two real ones.
  RecordChoice(*m, kFolder + "gone.png", "2001-01-01");
  return m;
}

// Sets the stored choice directly, without a run of the switch, so nothing has been handed over
// and no file exists yet. The four bytes are the number 1, low byte first.
void TurnOn(MemoryPlatform& m) { m.registry.SetValue(kHkcu, layout::kGeneralKey, "LockScreen", {kRegDword, {1, 0, 0, 0}}); }

// A missing value, another type or another number all count as off.
bool Follows(const MemoryPlatform& m) {
  const std::optional<RegistryValue> value = m.registry.Value(kHkcu, layout::kGeneralKey, "LockScreen");
  return value && value->type == kRegDword && value->data == Bytes{1, 0, 0, 0};
}

// The words offer what the next click will do, so a switch that is on reads as kTurnOff. A dash
// stands for a missing menu entry.
std::string Words(const MemoryPlatform& m) { return m.registry.String(kHkcu, kSwitchKey, "MUIVerb").value_or("-"); }

// The files made for the lock screen, and any temporary file left beside them.
std::vector<std::string> LockFiles(const MemoryPlatform& m) {
  std::vector<std::string> names;
  for (const std::string& name : m.files.FilesIn(kLocalAppData + "\\")) {
    if (name.rfind(kLockFilePrefix, 0) == 0) names.push_back(name);
  }
  return names;
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// Needs a run that converted a picture before it: without the file this would dereference null.
// The reference shows the file's current bytes, so a test that compares across runs takes a copy.
const Bytes& Converted(const MemoryPlatform& m) { return m.files.Get(kConvertedPicture)->bytes; }

// The colour of the shown pixel (x, y) of a 24-bit bitmap file, blue first.
std::array<uint8_t, 3> PixelAt(const Bytes& bmp, int x, int y) {
  const int width = bmp.at(18) | bmp.at(19) << 8, height = bmp.at(22) | bmp.at(23) << 8;
  // Rows are stored bottom first after 54 bytes of headers, each padded to a multiple of four
  // bytes. A 94 pixel row takes 282 bytes and is stored in 284; the top left pixel of a 64 x 48
  // bitmap lies at 54 + 47 * 192 = 9078.
  const size_t at = 54 + static_cast<size_t>(height - 1 - y) * ((width * 3 + 3) & ~3) + 3 * x;
  return {bmp.at(at), bmp.at(at + 1), bmp.at(at + 2)};
}

std::pair<int, int> SizeOf(const Bytes& bmp) { return {bmp.at(18) | bmp.at(19) << 8, bmp.at(22) | bmp.at(23) << 8}; }

TEST(LockScreen, TheSwitchTurnsOnWithTodaysPictureAndOffAgainWithoutAWord) {
  auto m = Windows10();
  StartProgram(*m);
  EXPECT_EQ(Words(*m), kTurnOn);
  EXPECT_EQ(m->registry.String(kHkcu, kSwitchKey + "\\command", ""), "\"" + kExe + "\" /lockscreen");
  EXPECT_EQ(m->lockScreen.calls, 0);
  const Bytes todays = Converted(*m);

  // On: today's picture as it is, not made again.
  m->files.operations.clear();
  // The log was emptied just before, so the search for a "create" below sees this run's operations
  // alone.
  StartProgram(*m, "/lockscreen");
  EXPECT_TRUE(m->shell.messages.empty());
  EXPECT_TRUE(Follows(*m));
  EXPECT_EQ(Words(*m), kTurnOff);
  ASSERT_EQ(m->lockScreen.taken.size(), 1u);
  EXPECT_EQ(m->lockScreen.taken[0].bytes, todays);
  EXPECT_EQ(LockFiles(*m), std::vector<std::string>{NameOf(m->lockScreen.taken[0].path)});
  EXPECT_EQ(Converted(*m), todays);
  for (const std::string& op : m->files.operations) EXPECT_EQ(op.find("create " + kConvertedPicture), std::string::npos);
  // After the wallpaper, which matters more.
  const std::vector<std::string>& events = m->journal.events;
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), "lock screen " + m->lockScreen.taken[0].path);
  EXPECT_EQ(events[events.size() - 2], "wallpaper " + kConvertedPicture);

  // Off: the lock screen keeps what it shows, the program's files go.
  StartProgram(*m, "/lockscreen");
  EXPECT_TRUE(m->shell.messages.empty());
  // Turning off deletes the value instead of storing a zero.
  EXPECT_FALSE(m->registry.Value(kHkcu, layout::kGeneralKey, "LockScreen").has_value());
  EXPECT_EQ(Words(*m), kTurnOn);
  // Still the one call from turning it on: switching off hands nothing over.
  EXPECT_EQ(m->lockScreen.calls, 1);
  EXPECT_TRUE(LockFiles(*m).empty());
}

TEST(LockScreen, WhileOnEveryNewPictureGoesToTheLockScreenUnderANameNeverUsedBefore) {
  auto m = Windows10();
  TurnOn(*m);
  // The rows run in order on one machine, so each depends on the day, the screen and the picture
  // left by those above it.
  const struct {
    const char* run;
    std::function<void(MemoryPlatform&)> change;
    const char* argument;
    bool newPicture;
  } runs[] = {
      {"a new day", [](MemoryPlatform&) {}, "", true},
      {"the same day", [](MemoryPlatform&) {}, "", false},
      {"the same day's task", [](MemoryPlatform&) {}, "/daily", false},
      {"the next picture", [](MemoryPlatform&) {}, "/next", true},
      {"another screen", [](MemoryPlatform& m) { m.screen.size = {48, 64}; }, "", true},
      {"the next day's task", [](MemoryPlatform& m) { m.clock.today = "2026-12-17"; }, "/daily", true},
      {"the same picture kept on the same day", [](MemoryPlatform&) {}, "/daily", false},
      {"a new day again", [](MemoryPlatform& m) { m.clock.today = "2026-12-18"; }, "", true},
  };
  std::set<std::string> names;
  size_t handed = 0;
  for (const auto& r : runs) {
    SCOPED_TRACE(r.run);
    r.change(*m);
    StartProgram(*m, r.argument);
    EXPECT_TRUE(m->shell.messages.empty());
    // Adds one for a new picture and nothing otherwise: the eight starts hand over five pictures,
    // with the count going 1, 1, 1, 2, 3, 4, 4, 5.
    handed += r.newPicture;
    ASSERT_EQ(m->lockScreen.taken.size(), handed);
    const MemoryLockScreen::Taken& last = m->lockScreen.taken.back();
    if (r.newPicture) {
      // The insertion fails if an earlier run already used the name.
      EXPECT_TRUE(names.insert(NameOf(last.path)).second) << last.path;
      EXPECT_EQ(last.bytes, Converted(*m));
    }
    // The file before it has to be gone once the new one is taken, and a run without a new picture
    // must leave the current file in place.
    EXPECT_EQ(LockFiles(*m), std::vector<std::string>{NameOf(last.path)});
    EXPECT_TRUE(Follows(*m));
  }
}

TEST(LockScreen, WhileOffOrBeforeWindows10NoRunTouchesIt) {
  const struct {
    const char* name;
    Kind kind;
    VersionNumber version;
    bool on;
    bool hasSwitch;
  } cases[] = {
      {"off on Windows 10", Kind::N, {10, 0}, false, true},
      {"Windows 8.1", Kind::N, {6, 3}, true, false},
      {"Windows 7", Kind::N, {6, 1}, true, false},
      {"a V machine", Kind::V, {10, 0}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Windows10();
    // The machine was built as kind N, so the version text and the key that kind V starts from are
    // added before it is registered again.
    if (c.kind == Kind::V) {
      m->registry.SetString(kHklm, layout::kCurrentVersionKey, layout::kVersionNumberValue, "4.90.3000");
      m->registry.CreateKey(kHklm, layout::kRunServicesKey);
      Register(*m, Kind::V);
      m->files.AddFile(kFolder + "a.jpg", EncodeJpeg({40, 30}));
    }
    m->version.number = c.version;
    if (c.on) TurnOn(*m);
    const char* days[][2] = {{"2026-12-20", ""}, {"2026-12-20", "/next"}, {"2026-12-21", "/lockscreen"}};
    for (const auto& [day, argument] : days) {
      // Off stays off: the switch is the only run that turns it on.
      if (!c.on && argument == std::string("/lockscreen")) continue;
      m->clock.today = day;
      m->random.picks = {0, 1, 0, 1};
      StartProgram(*m, argument);
    }
    EXPECT_EQ(m->lockScreen.calls, 0);
    EXPECT_TRUE(LockFiles(*m).empty());
    EXPECT_EQ(m->registry.KeyExists(kHkcu, kSwitchKey), c.hasSwitch);
    // The stored choice stays as it was: where there is no switch, even a start with "/lockscreen"
    // neither clears it nor acts on it.
    EXPECT_EQ(Follows(*m), c.on);
  }
}

TEST(LockScreen, ARefusalOfTheSwitchShowsTheBoxAndLeavesItOffButAFollowingRefusalIsSilent) {
  const struct {
    const char* name;
    std::function<void(MemoryPlatform&)> fault;
  } faults[] = {
      {"Windows refuses", [](MemoryPlatform& m) { m.lockScreen.refuses = true; }},
      {"the picture cannot be copied", [](MemoryPlatform& m) { m.files.freeBytes = 0; }},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.name);
    auto m = Windows10();
    StartProgram(*m);
    const std::vector<std::string> wallpapers = m->desktop.wallpapers;
    // The fault comes after a normal first start, so only the switch's own run meets it.
    f.fault(*m);
    StartProgram(*m, "/lockscreen");
    ASSERT_EQ(MessageTexts(*m), std::vector<std::string>{kCannotSet});
    EXPECT_EQ(m->shell.messages[0].flags, kMbOk | kMbIconError);
    // The box waits for the user, so the run lock has to be released before it is shown.
    EXPECT_FALSE(m->shell.messages[0].runLockHeld);
    EXPECT_FALSE(Follows(*m));
    EXPECT_EQ(Words(*m), kTurnOn);
    EXPECT_TRUE(LockFiles(*m).empty());
    EXPECT_TRUE(m->lockScreen.taken.empty());
    EXPECT_EQ(m->desktop.wallpapers.size(), wallpapers.size() + 1);  // the day's picture is shown all the same
  }

  // While following: the wallpaper changes, the lock screen keeps the file it took.
  auto m = Windows10();
  TurnOn(*m);
  StartProgram(*m);
  ASSERT_EQ(m->lockScreen.taken.size(), 1u);
  const std::vector<std::string> kept = LockFiles(*m);
  m->lockScreen.refuses = true;
  StartProgram(*m, "/next");
  EXPECT_TRUE(m->shell.messages.empty());
  EXPECT_TRUE(Follows(*m));
  // The refused picture's new file is removed and the older one stays, since that is the file the
  // lock screen last accepted.
  EXPECT_EQ(LockFiles(*m), kept);
  // Calls include refused ones: two were made, though only the first was accepted.
  EXPECT_EQ(m->lockScreen.calls, 2);
  EXPECT_EQ(m->desktop.wallpapers.size(), 2u);
}

TEST(LockScreen, ThePictureHandedOverIsThePrimaryMonitorsPartFromTheSameDecode) {
  auto m = Windows10();
  TurnOn(*m);
  // The primary at (0, 0), another monitor left of it and lower: the box starts at (-30, 0).
  m->screen.monitors = {{0, 0, 64, 48, true}, {-30, 4, 30, 40, false}};
  m->random.picks = {0, 0};
  StartProgram(*m);
  ASSERT_EQ(m->lockScreen.taken.size(), 1u);
  const Bytes& lock = m->lockScreen.taken[0].bytes;
  const Bytes& span = Converted(*m);
  // The box runs from -30 to 64, which is 94 across, and the second monitor ends at 4 + 40 = 44,
  // within the primary's height of 48. The primary's left edge is therefore column 30 of the wide
  // picture.
  ASSERT_EQ(SizeOf(span), std::make_pair(94, 48));
  ASSERT_EQ(SizeOf(lock), std::make_pair(64, 48));
  ASSERT_EQ(lock.size(), 54u + 64 * 3 * 48);
  const std::string primary = m->registry.String(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue).value();
  // Both pictures are flat, so the primary's part is either red 200 and blue 0 or the reverse.
  // Pixels hold blue first, which puts red at index 2.
  const int red = primary == kFolder + "red.png" ? 200 : 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const std::array<uint8_t, 3> pixel = PixelAt(lock, x, y);
      // Exact equality, with no tolerance, because both files must come from the same decoded
      // pixels.
      ASSERT_EQ(pixel, PixelAt(span, x + 30, y)) << x << "," << y;
      ASSERT_NEAR(pixel[2], red, 1) << x << "," << y;
      ASSERT_NEAR(pixel[0], 200 - red, 1) << x << "," << y;
    }
  }
  // The pictures are opened as often as without the lock screen: decoded once, for the wallpaper.
  auto off = Windows10();
  off->screen.monitors = m->screen.monitors;
  // The same monitors and the same draws as above, so that the two logs differ only by what the
  // lock screen adds.
  off->random.picks = {0, 0};
  StartProgram(*off);
  for (const char* name : {"red.png", "blue.png"}) {
    const std::string open = "open " + kFolder + name;
    EXPECT_EQ(std::count(m->files.operations.begin(), m->files.operations.end(), open),
              std::count(off->files.operations.begin(), off->files.operations.end(), open))
        << name;
  }
}

TEST(LockScreen, ABitmapShownFromTheFolderGoesAsItIs) {
  auto m = Windows10();
  TurnOn(*m);
  // With only a bitmap in the folder, the wallpaper is that file itself and no converted picture
  // stands between it and the lock screen.
  m->files.Delete(kFolder + "red.png");
  m->files.Delete(kFolder + "blue.png");
  const Bytes bitmap = Bitmap24(40, 30);
  m->files.AddFile(kFolder + "b.bmp", bitmap);
  StartProgram(*m);
  EXPECT_EQ(m->desktop.wallpapers, std::vector<std::string>{kFolder + "b.bmp"});
  ASSERT_EQ(m->lockScreen.taken.size(), 1u);
  EXPECT_EQ(m->lockScreen.taken[0].bytes, bitmap);
}

TEST(LockScreen, TheRemovalTakesTheSwitchTheChoiceAndTheFiles) {
  auto m = Windows10();
  TurnOn(*m);
  StartProgram(*m);
  // Makes sure there is a file to remove, or the last check would prove nothing.
  ASSERT_EQ(LockFiles(*m).size(), 1u);
  // An ordinary start that finds no picture in the folder is a removal.
  m->files.Delete(kFolder + "red.png");
  m->files.Delete(kFolder + "blue.png");
  StartProgram(*m);
  EXPECT_EQ(MessageTexts(*m), std::vector<std::string>{kUninstalled});
  EXPECT_FALSE(m->registry.KeyExists(kHkcu, kSwitchKey));
  EXPECT_FALSE(m->registry.Value(kHkcu, layout::kGeneralKey, "LockScreen").has_value());
  EXPECT_TRUE(LockFiles(*m).empty());
}

TEST(LockScreen, AFileLeftByACopyInAnotherFolderGoesWithTheNextFileOrTheSwitch) {
  // The digits belong to another copy, so the clean-up has to find files by their prefix and not
  // by the names this copy would make.
  const std::string leftBehind = kLocalAppData + "\\QuellarLockScreen-0123456789abcdef-01dc6b3f2a1e0000.bmp";
  const struct {
    const char* name;
    bool on;
    const char* argument;
    bool gone;  // the files are all gone, rather than the new one kept alone
  } cases[] = {
      {"following, a new day", true, "", false},
      {"turned on", false, "/lockscreen", false},
      {"turned off", true, "/lockscreen", true},
      {"the removal", true, "/uninstall", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Windows10();
    if (c.on) TurnOn(*m);
    m->files.AddFile(leftBehind, Bytes(54, 'b'));
    m->files.AddFile(kLocalAppData + "\\QuellarLeftOut-0123456789abcdef.txt", Bytes{'x'});
    StartProgram(*m, c.argument);
    EXPECT_FALSE(m->files.Exists(leftBehind));
    EXPECT_EQ(LockFiles(*m).size(), c.gone ? 0u : 1u);
    EXPECT_TRUE(m->files.Exists(kLocalAppData + "\\QuellarLeftOut-0123456789abcdef.txt"));  // not the lock screen's
  }
}

// Every file operation of a switch and of a following run refused in turn: the
// switch is on only where the lock screen took the file, no temporary file is
// left, and no more than the new file and the one before it exist.
TEST(LockScreen, ARefusedFileOperationNeverLeavesTheSwitchOnWithoutAPicture) {
  const struct {
    const char* name;
    bool on;
    const char* argument;
  } runs[] = {{"turning it on", false, "/lockscreen"}, {"following a new day", true, "/next"}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    // Builds the same machine with the same draws every time, so that operation k is the same
    // operation in each run. When following, the first start has already handed over one picture.
    auto machine = [&] {
      auto m = Windows10();
      if (r.on) TurnOn(*m);
      StartProgram(*m);
      m->files.operations.clear();
      m->random.picks = {0, 1, 0, 1};  // "/next" draws again until it differs
      return m;
    };
    auto clean = machine();
    StartProgram(*clean, r.argument);
    // The undisturbed run gives the list of operations to refuse, one for each pass of the loop.
    const std::vector<std::string> operations = clean->files.operations;
    for (size_t k = 0; k < operations.size(); ++k) {
      SCOPED_TRACE("refused: " + operations[k]);
      auto m = machine();
      m->files.refusedOperation = static_cast<int>(k);
      StartProgram(*m, r.argument);
      EXPECT_LE(m->shell.messages.size(), 1u);
      // A following machine had one picture accepted before this run, so only a second one counts;
      // for the switch the first does.
      const bool took = m->lockScreen.taken.size() > (r.on ? 1u : 0u);
      // Checked for the switch alone: a machine that already follows stays on even when a run
      // hands nothing over.
      if (!r.on) {
        EXPECT_EQ(Follows(*m), took);
      }
      if (took) {
        EXPECT_TRUE(m->files.Exists(m->lockScreen.taken.back().path));
      }
      // Two are allowed because the refused operation may be the deletion of the older file.
      EXPECT_LE(LockFiles(*m).size(), 2u);
      for (const std::string& name : LockFiles(*m)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
  }
}

}  // namespace
}  // namespace quellar
