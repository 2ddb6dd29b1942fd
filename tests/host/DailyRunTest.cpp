// Whole runs started by the user's task ("/daily": at unlock and at midnight) and
// by the desktop menu's entry ("/next").
#include <gtest/gtest.h>

#include <jerror.h>

#include <algorithm>
#include <functional>

#include "PictureFixtures.h"
#include "TestMachine.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Pics\\";
const std::string kExe = kFolder + "Quellar.exe";
const std::string kToday = "2026-12-16";

// An installed N machine with Windows 10 whose run today showed `shown`, made
// for a 64x48 screen; the portrait pictures there are composed for the screen.
std::unique_ptr<MemoryPlatform> ShownToday(const std::vector<std::string>& pictures, const std::string& shown) {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, Kind::N, kExe);
  Register(*m, Kind::N);
  m->version.number = {10, 0};
  m->screen.size = {64, 48};
  for (const std::string& name : pictures) m->files.AddFile(kFolder + name, EncodeJpeg({30, 40}));
  RecordChoice(*m, kFolder + "gone.jpg", "2026-12-15");
  m->random.picks = {static_cast<int>(std::find(pictures.begin(), pictures.end(), shown) - pictures.begin())};
  StartProgram(*m);
  EXPECT_EQ(m->registry.String(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue), kFolder + shown);
  EXPECT_EQ(m->desktop.SessionWallpaper(), kConvertedPicture);
  m->registry.mutations.clear();
  m->files.operations.clear();
  m->tasks.registered.clear();
  m->journal.events.clear();
  m->shell.quitPosted = false;
  return m;
}

std::string Recorded(const MemoryPlatform& m, const char* name) {
  return m.registry.String(kHkcu, layout::kGeneralKey, name).value_or("-");
}

// The converted picture's size, from its header (BITMAPINFOHEADER, bottom-up).
std::pair<int, int> ConvertedSize(const MemoryPlatform& m) {
  const Bytes& bmp = m.files.Get(kConvertedPicture)->bytes;
  auto at = [&](size_t offset) { return bmp[offset] | bmp[offset + 1] << 8 | bmp[offset + 2] << 16 | bmp[offset + 3] << 24; };
  return {at(18), at(22)};
}

TEST(DailyRun, OnTheDayItsPictureIsShownItOpensNoFileAndSetsNothing) {
  auto m = ShownToday({"a.jpg", "b.jpg"}, "b.jpg");
  EXPECT_EQ(Recorded(*m, layout::kLastScreensValue), "64x48+0+0");
  StartProgram(*m, "/daily");
  EXPECT_EQ(m->files.operations, std::vector<std::string>{});
  EXPECT_EQ(m->registry.mutations, std::vector<std::string>{});
  EXPECT_EQ(m->journal.events, std::vector<std::string>{});
  EXPECT_TRUE(m->tasks.registered.empty());
  EXPECT_TRUE(m->runLock.waits.size() == 2 && !m->runLock.held);  // it took the lock as every run does
}

TEST(DailyRun, OtherwiseItRunsAsALogonRunDoes) {
  struct Case {
    const char* name;
    std::function<void(MemoryPlatform&)> change;
    std::string picture;  // recorded after the run
    bool converted;       // Wallpaper1.bmp was made again
  };
  const Case cases[] = {
      {"a new day chooses", [](MemoryPlatform& m) { m.clock.today = "2026-12-17"; }, "a.jpg", true},
      {"another wallpaper shown is replaced by today's",
       [](MemoryPlatform& m) { m.desktop.wallpapers = {"C:\\Windows\\Web\\img0.jpg"}; }, "b.jpg", false},
      // Made once more, since nothing says which screens it was made for.
      {"a record from before the screens were recorded",
       [](MemoryPlatform& m) { m.registry.SetString(kHkcu, layout::kGeneralKey, layout::kLastScreensValue, ""); },
       "b.jpg", true},
      {"new screens make today's picture again", [](MemoryPlatform& m) { m.screen.size = {80, 48}; }, "b.jpg", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = ShownToday({"a.jpg", "b.jpg"}, "b.jpg");
    c.change(*m);
    StartProgram(*m, "/daily");
    EXPECT_TRUE(m->shell.messages.empty());
    EXPECT_EQ(Recorded(*m, layout::kLastWallpaperValue), kFolder + c.picture);
    EXPECT_EQ(m->desktop.wallpapers.back(), kConvertedPicture);
    const bool converted =
        std::find(m->files.operations.begin(), m->files.operations.end(), "move " + kConvertedPicture) !=
        m->files.operations.end();
    EXPECT_EQ(converted, c.converted);
    if (c.converted) {
      EXPECT_EQ(ConvertedSize(*m), std::make_pair(m->screen.size.width, m->screen.size.height));
      EXPECT_EQ(Recorded(*m, layout::kLastScreensValue),
                std::to_string(m->screen.size.width) + "x" + std::to_string(m->screen.size.height) + "+0+0");
    }
  }
}

TEST(DailyRun, NextChoosesAnotherPictureAtOnceAndTheDayKeepsIt) {
  auto m = ShownToday({"a.jpg", "b.jpg", "c.jpg"}, "b.jpg");
  m->random.picks = {1, 1, 2};  // "b.jpg", shown now, is never taken
  StartProgram(*m, "/next");
  EXPECT_TRUE(m->shell.messages.empty());
  EXPECT_FALSE(m->shell.windowShown);
  EXPECT_EQ(Recorded(*m, layout::kLastWallpaperValue), kFolder + "c.jpg");
  EXPECT_EQ(Recorded(*m, layout::kLastDateValue), kToday);
  EXPECT_EQ(m->desktop.wallpapers.back(), kConvertedPicture);
  EXPECT_EQ(ConvertedSize(*m), std::make_pair(64, 48));

  // The next unlock, and the next logon, keep it.
  const Bytes converted = m->files.Get(kConvertedPicture)->bytes;
  m->files.operations.clear();
  StartProgram(*m, "/daily");
  EXPECT_TRUE(m->files.operations.empty());
  StartProgram(*m);
  EXPECT_EQ(Recorded(*m, layout::kLastWallpaperValue), kFolder + "c.jpg");
  EXPECT_EQ(m->files.Get(kConvertedPicture)->bytes, converted);
}

TEST(DailyRun, NextKeepsTheOnlyPicture) {
  auto m = ShownToday({"a.jpg"}, "a.jpg");
  StartProgram(*m, "/next");
  EXPECT_TRUE(m->shell.messages.empty());
  EXPECT_EQ(Recorded(*m, layout::kLastWallpaperValue), kFolder + "a.jpg");
  EXPECT_EQ(m->desktop.wallpapers.back(), kConvertedPicture);
}

TEST(DailyRun, NextEndsAsANewDaysRunDoesOnABrokenPicture) {
  auto m = ShownToday({"a.jpg", "b.jpg"}, "b.jpg");
  m->files.Lookup(kFolder + "a.jpg")->bytes = {'n', 'o'};
  m->desktop.wallpapers.clear();
  StartProgram(*m, "/next");
  ExpectErrorBoxThenMainWindow(*m, "JPEG error #" + std::to_string(JERR_NO_SOI) + ".");
  EXPECT_EQ(Recorded(*m, layout::kLastWallpaperValue), kFolder + "b.jpg");
}

// People switch modes at dusk and dawn: an unlock after the switch does not end
// early on a picture from the other mode's folder.
TEST(DailyRun, AfterAModeSwitchTheUnlockChoosesFromTheModesPictures) {
  auto m = ShownToday({"dark\\a.jpg", "light\\b.jpg"}, "light\\b.jpg");
  m->registry.SetValue(kHkcu, layout::kPersonalizeKey, layout::kSystemUsesLightThemeValue, {kRegDword, {0, 0, 0, 0}});
  StartProgram(*m, "/daily");
  EXPECT_EQ(Recorded(*m, layout::kLastWallpaperValue), kFolder + "dark\\a.jpg");
  EXPECT_EQ(m->desktop.wallpapers.back(), kConvertedPicture);
  EXPECT_TRUE(m->shell.messages.empty());
}

// "/next" is a new choice of the round: a picture it showed is not drawn again
// before the others.
TEST(DailyRun, NextCountsForTheRound) {
  auto m = ShownToday({"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, "b.jpg");
  m->random.picks = {0};
  StartProgram(*m, "/next");
  ASSERT_EQ(Recorded(*m, layout::kLastWallpaperValue), kFolder + "a.jpg");
  m->clock.today = "2026-12-17";
  m->random.picks = {1};  // the second of c.jpg and d.jpg; of a.jpg, c.jpg and d.jpg it would be c.jpg
  StartProgram(*m);
  EXPECT_EQ(Recorded(*m, layout::kLastWallpaperValue), kFolder + "d.jpg");
}

}  // namespace
}  // namespace quellar
