// "上一张壁纸": back through the pictures this folder showed, and the history
// file that keeps them.
#include <gtest/gtest.h>

#include <functional>

#include "PngFixtures.h"
#include "TestMachine.h"
#include "core/Fnv1a.h"
#include "wallpaper/ChangeHistory.h"
#include "wallpaper/LeftOutList.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Pictures\\";
const std::string kExe = kFolder + "Quellar.exe";
const std::string kHistory = kLocalAppData + "\\" + HistoryName(kFolder);

// Windows 10 with twelve flat pictures, each of its own colour, installed.
std::unique_ptr<MemoryPlatform> Installed(std::vector<Monitor> monitors = {}) {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, Kind::N, kExe);
  m->version.number = {10, 0};
  m->screen.size = {64, 48};
  m->screen.monitors = std::move(monitors);
  for (int i = 0; i < 12; ++i) {
    m->files.AddFile(kFolder + "p" + std::to_string(10 + i) + ".png",
                     FlatPng(80, 60, static_cast<uint8_t>(20 * i), 0, 0));
  }
  for (int i = 0; i < 40; ++i) m->random.picks.push_back(i % 12);
  StartProgram(*m);
  m->shell.messages.clear();
  return m;
}

std::string Recorded(const MemoryPlatform& m, const char* value = "LastWallpaper") {
  return m.registry.String(kHkcu, layout::kGeneralKey, value).value_or("-");
}

// What each run left: the primary's picture and the second monitor's.
std::pair<std::string, std::string> Shown(const MemoryPlatform& m) {
  return {Recorded(m), Recorded(m, "LastWallpaper2")};
}

TEST(StepBack, GoesBackThroughTheLastTenChangesAndNoFurther) {
  auto m = Installed();
  std::vector<std::string> shown = {Recorded(*m)};
  // Twelve changes: new days, "/next" and "/never".
  const char* arguments[] = {"/next", "", "/never", "/next", "", "/next", "/never", "", "/next", "", "/next", ""};
  for (size_t i = 0; i < std::size(arguments); ++i) {
    m->clock.today = "2026-12-" + std::to_string(17 + i);
    m->screen.cursor = Point{1, 1};
    StartProgram(*m, arguments[i]);
    shown.push_back(Recorded(*m));
  }
  // The pictures left out by "/never" are passed over.
  const std::vector<std::string> leftOut = {shown[2], shown[6]};
  std::vector<std::string> expected;
  for (size_t i = shown.size() - 1; i-- > shown.size() - 1 - kMaxHistorySteps;) {
    if (std::find(leftOut.begin(), leftOut.end(), shown[i]) == leftOut.end()) expected.push_back(shown[i]);
  }
  const Bytes wallpaperBefore = m->files.Get(kConvertedPicture)->bytes;
  const std::string lastDay = m->clock.today;
  for (const std::string& picture : expected) {
    StartProgram(*m, "/previous");
    EXPECT_EQ(Recorded(*m), picture);
    EXPECT_EQ(Recorded(*m, "LastDate"), lastDay);
    EXPECT_TRUE(m->shell.messages.empty());
  }
  // No step left: nothing changes, without a word.
  const std::string last = Recorded(*m);
  m->registry.mutations.clear();
  m->files.operations.clear();
  const size_t handed = m->desktop.wallpapers.size();
  StartProgram(*m, "/previous");
  EXPECT_EQ(Recorded(*m), last);
  EXPECT_TRUE(m->registry.mutations.empty());
  EXPECT_EQ(m->desktop.wallpapers.size(), handed);
  EXPECT_TRUE(m->shell.messages.empty());
  EXPECT_NE(m->files.Get(kConvertedPicture)->bytes, wallpaperBefore);
}

TEST(StepBack, APictureGoneOrLeftOutSinceIsPassedOverAndAStepBackIsNoChange) {
  const struct {
    const char* name;
    std::function<void(MemoryPlatform&, const std::string&)> since;  // done to the picture two changes back
    bool passedOver;
  } cases[] = {
      {"still there", [](MemoryPlatform&, const std::string&) {}, false},
      {"deleted", [](MemoryPlatform& m, const std::string& picture) { m.files.Delete(picture); }, true},
      {"left out in Notepad",
       [](MemoryPlatform& m, const std::string& picture) {
         const std::string line = picture.substr(kFolder.size()) + "\r\n";
         m.files.AddFile(kLocalAppData + "\\" + LeftOutListName(kFolder), Bytes(line.begin(), line.end()));
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Installed();
    const std::string first = Recorded(*m);
    StartProgram(*m, "/next");
    const std::string second = Recorded(*m);
    StartProgram(*m, "/next");
    c.since(*m, second);
    StartProgram(*m, "/previous");
    EXPECT_EQ(Recorded(*m), c.passedOver ? first : second);
    // The step back itself is not a step to go back to.
    StartProgram(*m, "/previous");
    EXPECT_EQ(Recorded(*m), first);
  }
}

TEST(StepBack, EveryMonitorGetsItsPictureOfThenAndTheRoundIsUntouched) {
  auto m = Installed({{0, 0, 64, 48, true}, {64, 0, 48, 64, false}});
  const std::pair<std::string, std::string> before = Shown(*m);
  const Bytes wallpaper = m->files.Get(kConvertedPicture)->bytes;
  const std::string round = kLocalAppData + "\\QuellarRound-" + Hex16(Fnv1a64(kFolder)) + ".dat";
  m->clock.today = "2026-12-17";
  StartProgram(*m);
  ASSERT_NE(Shown(*m), before);
  const Bytes roundAfterTheDay = m->files.Get(round)->bytes;
  StartProgram(*m, "/previous");
  EXPECT_EQ(Shown(*m), before);
  EXPECT_EQ(m->files.Get(kConvertedPicture)->bytes, wallpaper);  // the same pictures, made again the same
  EXPECT_EQ(m->files.Get(round)->bytes, roundAfterTheDay);

  // "/never" on the second monitor is a change too: back brings its picture back.
  const std::pair<std::string, std::string> kept = Shown(*m);
  m->screen.cursor = Point{70, 10};
  StartProgram(*m, "/never");
  EXPECT_EQ(Shown(*m).first, kept.first);
  EXPECT_NE(Shown(*m).second, kept.second);
  m->files.Delete(kLocalAppData + "\\" + LeftOutListName(kFolder));
  StartProgram(*m, "/previous");
  EXPECT_EQ(Shown(*m), kept);
}

TEST(StepBack, TheHistoryFileKeepsItsBoundsAndADamagedOneIsNone) {
  const std::vector<HistoryStep> steps = {{"a.jpg"}, {"2019\\b.jpg", "c.jpg"}};
  const std::vector<uint8_t> bytes = HistoryBytes(steps, kFolder);
  EXPECT_EQ(ParseHistory(bytes.data(), bytes.size(), kFolder), steps);
  EXPECT_TRUE(ParseHistory(bytes.data(), bytes.size(), "C:\\Other\\").empty());  // another folder's
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::vector<uint8_t> damaged = bytes;
    damaged[at] ^= 0x10;
    EXPECT_TRUE(ParseHistory(damaged.data(), damaged.size(), kFolder).empty()) << at;
    EXPECT_TRUE(ParseHistory(bytes.data(), at, kFolder).empty()) << at;  // cut short
  }
  // Saved: the last ten steps, each of at most sixteen monitors; a step with a name out of bounds is none.
  MemoryFileSystem files;
  files.AddFolder(kLocalAppData);
  std::vector<HistoryStep> many;
  for (int i = 0; i < 13; ++i) many.push_back(HistoryStep(20, "p" + std::to_string(i) + ".jpg"));
  many.push_back({std::string(kMaxHistoryNameBytes + 1, 'x')});
  many.push_back({""});
  ASSERT_TRUE(SaveHistory(files, kHistory, many, kFolder));
  const std::vector<HistoryStep> kept = LoadHistory(files, kHistory, kFolder);
  ASSERT_EQ(kept.size(), kMaxHistorySteps);
  EXPECT_EQ(kept.front(), HistoryStep(kMaxHistoryMonitors, "p3.jpg"));
  EXPECT_EQ(kept.back(), HistoryStep(kMaxHistoryMonitors, "p12.jpg"));
}

TEST(StepBack, TheHistoryGoesWithTheRound) {
  auto m = Installed();
  StartProgram(*m, "/next");
  ASSERT_TRUE(m->files.Exists(kHistory));
  StartProgram(*m, "/uninstall");
  EXPECT_FALSE(m->files.Exists(kHistory));
}

}  // namespace
}  // namespace quellar
