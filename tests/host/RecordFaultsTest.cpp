// Records and files changed behind the program's back between runs of a day:
// each ends in a normal run that mends them, never in an error at every logon.
// And the edge cases of the day's runs a review found untested.
#include <gtest/gtest.h>

#include <functional>

#include "PictureFixtures.h"
#include "PngFixtures.h"
#include "core/TaskXml.h"
#include "TestMachine.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Pictures\\";
const std::string kExe = kFolder + "Quellar.exe";
const std::vector<Monitor> kTwoMonitors = {{0, 0, 64, 48, true}, {-30, 4, 30, 40, false}};

// An installed Windows 10 machine on two monitors, without pictures yet.
std::unique_ptr<MemoryPlatform> TwoMonitors() {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, Kind::N, kExe);
  Register(*m, Kind::N);
  m->version.number = {10, 0};
  m->screen.size = {64, 48};
  m->screen.monitors = kTwoMonitors;
  return m;
}

// The same with three pictures, whose first run of the day is done.
std::unique_ptr<MemoryPlatform> AfterTodaysFirstRun() {
  auto m = TwoMonitors();
  m->files.AddFile(kFolder + "red.png", FlatPng(80, 60, 200, 0, 0));
  m->files.AddFile(kFolder + "blue.png", FlatPng(80, 60, 0, 0, 200));
  m->files.AddFile(kFolder + "green.png", FlatPng(80, 60, 0, 200, 0));
  m->random.picks = {0, 1};
  StartProgram(*m);
  m->desktop.wallpapers.clear();
  return m;
}

std::string Recorded(const MemoryPlatform& m, const std::string& value) {
  return m.registry.String(kHkcu, layout::kGeneralKey, value).value_or("-");
}

bool IsListedPicture(const MemoryPlatform& m, const std::string& path) {
  return path.rfind(kFolder, 0) == 0 && path.find('\\', kFolder.size()) == std::string::npos &&
         path.size() > kFolder.size() + 4 && path.substr(path.size() - 4) == ".png" && m.files.Exists(path);
}

const RegistryValue kDword{kRegDword, {1, 0, 0, 0}};

TEST(RecordFaults, AnOtherMonitorsRecordThatIsNoListedPictureIsChosenAnew) {
  const struct {
    const char* name;
    std::function<void(MemoryPlatform&)> damage;
  } cases[] = {
      {"shorter than the folder's path",
       [](MemoryPlatform& m) { m.registry.SetString(kHkcu, layout::kGeneralKey, "LastWallpaper2", "C:\\x"); }},
      {"a file outside the folder",
       [](MemoryPlatform& m) {
         m.files.AddFolder("C:\\Secret");
         m.files.AddFile("C:\\Secret\\private.png", FlatPng(8, 8, 1, 2, 3));
         m.registry.SetString(kHkcu, layout::kGeneralKey, "LastWallpaper2", "C:\\Secret\\private.png");
       }},
      {"a DWORD", [](MemoryPlatform& m) { m.registry.SetValue(kHkcu, layout::kGeneralKey, "LastWallpaper2", kDword); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = AfterTodaysFirstRun();
    const std::string primary = Recorded(*m, "LastWallpaper");
    c.damage(*m);
    for (const char* argument : {"", "/daily"}) {
      SCOPED_TRACE(argument);
      m->shell.messages.clear();
      StartProgram(*m, argument);
      EXPECT_TRUE(m->shell.messages.empty());
      EXPECT_EQ(Recorded(*m, "LastWallpaper"), primary);
      EXPECT_TRUE(IsListedPicture(*m, Recorded(*m, "LastWallpaper2"))) << Recorded(*m, "LastWallpaper2");
      EXPECT_NE(Recorded(*m, "LastWallpaper2"), primary);
    }
    EXPECT_EQ(m->desktop.wallpapers, std::vector<std::string>{kConvertedPicture});  // the "/daily" then ended early
  }
}

TEST(RecordFaults, ScreensOfAnotherTypeCountAsChangedAndAreWrittenBack) {
  for (const char* argument : {"", "/daily"}) {
    SCOPED_TRACE(argument);
    auto m = AfterTodaysFirstRun();
    const std::string screens = Recorded(*m, "LastScreens");
    m->registry.SetValue(kHkcu, layout::kGeneralKey, "LastScreens", kDword);
    StartProgram(*m, argument);
    EXPECT_TRUE(m->shell.messages.empty());
    EXPECT_EQ(Recorded(*m, "LastScreens"), screens);
    EXPECT_EQ(m->desktop.wallpapers, std::vector<std::string>{kConvertedPicture});
  }
}

TEST(RecordFaults, AfterAModeSwitchEveryMonitorGetsAPictureOfTheMode) {
  auto m = TwoMonitors();
  m->files.AddFolder(kFolder + "dark");
  m->files.AddFolder(kFolder + "light");
  for (const char* name : {"dark\\a.png", "dark\\b.png", "light\\c.png", "light\\d.png"}) {
    m->files.AddFile(kFolder + name, FlatPng(80, 60, 50, 60, 70));
  }
  m->random.picks = {0, 1};
  StartProgram(*m);
  ASSERT_NE(Recorded(*m, "LastWallpaper2").find("\\light\\"), std::string::npos);
  // Dark from now on, the same day.
  m->registry.SetValue(kHkcu, layout::kPersonalizeKey, layout::kSystemUsesLightThemeValue, {kRegDword, {0, 0, 0, 0}});
  StartProgram(*m, "/daily");
  EXPECT_EQ(m->desktop.wallpapers.size(), 2u);  // no early end
  for (const char* value : {"LastWallpaper", "LastWallpaper2"}) {
    EXPECT_NE(Recorded(*m, value).find("\\dark\\"), std::string::npos) << value << ": " << Recorded(*m, value);
  }
  // Now every monitor's picture is of the mode: the next unlock ends early.
  StartProgram(*m, "/daily");
  EXPECT_EQ(m->desktop.wallpapers.size(), 2u);
}

TEST(RecordFaults, AWallpaperFileDeletedDuringTheDayIsMadeAgain) {
  for (const char* argument : {"", "/daily"}) {
    SCOPED_TRACE(argument);
    auto m = AfterTodaysFirstRun();
    const Bytes made = m->files.Get(kConvertedPicture)->bytes;
    const std::string primary = Recorded(*m, "LastWallpaper");
    m->files.Delete(kConvertedPicture);
    StartProgram(*m, argument);
    ASSERT_TRUE(m->files.Exists(kConvertedPicture));
    EXPECT_EQ(m->files.Get(kConvertedPicture)->bytes, made);
    EXPECT_EQ(Recorded(*m, "LastWallpaper"), primary);
    EXPECT_EQ(m->desktop.wallpapers, std::vector<std::string>{kConvertedPicture});
  }
}

TEST(RecordFaults, MonitorsKeepTheirPicturesWhateverOrderWindowsListsThemIn) {
  auto m = AfterTodaysFirstRun();
  m->screen.monitors = {{0, 0, 64, 48, true}, {64, 0, 40, 30, false}, {-30, 4, 30, 40, false}};
  m->clock.today = "2026-12-17";
  m->random.picks = {0, 1, 2};
  StartProgram(*m);
  const std::string screens = Recorded(*m, "LastScreens");
  EXPECT_EQ(screens, "64x48+0+0,30x40-30+4,40x30+64+0");
  const std::string left = Recorded(*m, "LastWallpaper2"), right = Recorded(*m, "LastWallpaper3");
  // The same monitors listed the other way round the same day: nothing is made again.
  m->screen.monitors = {{0, 0, 64, 48, true}, {-30, 4, 30, 40, false}, {64, 0, 40, 30, false}};
  m->files.operations.clear();
  StartProgram(*m);
  EXPECT_EQ(Recorded(*m, "LastScreens"), screens);
  EXPECT_EQ(Recorded(*m, "LastWallpaper2"), left);
  EXPECT_EQ(Recorded(*m, "LastWallpaper3"), right);
  for (const std::string& op : m->files.operations) EXPECT_EQ(op.find("create"), std::string::npos) << op;
}

TEST(RecordFaults, TheUnlockEndsEarlyOnABitmapShownStraightFromTheFolder) {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, Kind::N, kExe);
  Register(*m, Kind::N);
  m->version.number = {10, 0};
  m->files.AddFile(kFolder + "b.bmp", Bitmap24(40, 30));
  StartProgram(*m);
  ASSERT_EQ(m->desktop.wallpapers, std::vector<std::string>{kFolder + "b.bmp"});
  m->files.operations.clear();
  StartProgram(*m, "/daily");
  EXPECT_EQ(m->desktop.wallpapers.size(), 1u);
  EXPECT_TRUE(m->files.operations.empty());
}

TEST(RecordFaults, AMonitorOfSizeZeroIsNoMonitor) {
  auto m = AfterTodaysFirstRun();
  m->screen.monitors = {{0, 0, 64, 48, true}, {64, 0, 0, 0, false}};
  m->clock.today = "2026-12-17";
  StartProgram(*m);
  EXPECT_EQ(Recorded(*m, "LastScreens"), "64x48+0+0");
  EXPECT_EQ(Recorded(*m, "LastWallpaper2"), "-");
}

TEST(RecordFaults, ATaskWhoseArgumentsDifferIsRegisteredAgain) {
  auto m = AfterTodaysFirstRun();
  const std::string name = "Quellar-" + m->process.userSid;
  m->tasks.tasks[name] = DailyTaskXml({m->process.userSid, kExe, "/next"});
  m->tasks.registered.clear();
  StartProgram(*m);
  EXPECT_EQ(m->tasks.registered, std::vector<std::string>{name});
  EXPECT_EQ(m->tasks.tasks[name], DailyTaskXml({m->process.userSid, kExe, "/daily"}));
}

}  // namespace
}  // namespace quellar
