// Monitors of both shapes: each draws its picture from the pictures of its own
// shape, read from the headers of the pictures drawn and no others.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "PictureFixtures.h"
#include "PngFixtures.h"
#include "TestMachine.h"
#include "wallpaper/MonitorShape.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Pics\\";

const std::vector<Monitor> kOne = {{0, 0, 64, 48, true}};
const std::vector<Monitor> kTwoLandscape = {{0, 0, 64, 48, true}, {64, 0, 64, 48, false}};
const std::vector<Monitor> kLandscapeAndPortrait = {{0, 0, 64, 48, true}, {-48, 0, 48, 64, false}};
const std::vector<Monitor> kThreeOnePortrait = {{0, 0, 64, 48, true}, {64, 0, 48, 64, false}, {112, 0, 64, 48, false}};
const std::vector<Monitor> kPortraitPrimary = {{0, 0, 48, 64, true}, {48, 0, 64, 48, false}};

// A picture of the folder and the shape it is shown in.
struct FolderPicture {
  std::string name;
  Shape shape;
};

Bytes PictureOf(const FolderPicture& picture) {
  // Stored wide, turned upright by its tag: a portrait.
  if (picture.name[0] == 't') return EncodeJpeg({.width = 40, .height = 30, .app1Segments = {ExifBlock(6)}});
  if (picture.shape == Shape::Landscape) return FlatPng(40, 30, 200, 10, 10);
  if (picture.shape == Shape::Portrait) return FlatPng(30, 40, 10, 200, 10);
  return FlatPng(30, 30, 10, 10, 200);
}

std::vector<FolderPicture> Pictures(const std::string& prefix, int count, Shape shape) {
  std::vector<FolderPicture> pictures;
  for (int i = 1; i <= count; ++i)
    pictures.push_back({prefix + std::to_string(i) + (prefix == "t" ? ".jpg" : ".png"), shape});
  return pictures;
}

std::vector<FolderPicture> Joined(std::vector<FolderPicture> a, const std::vector<FolderPicture>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An N machine with Windows 10 whose monitors are `monitors`, the folder's
// pictures, and a yesterday's record; opens of the folder's pictures counted.
class ShapeRun {
 public:
  ShapeRun(const std::vector<Monitor>& monitors, const std::vector<FolderPicture>& pictures, uint32_t seed) {
    SetUpMachine(machine, Kind::N, kFolder + "Quellar.exe");
    Register(machine, Kind::N);
    machine.version.number = {10, 0};
    machine.screen.size = {monitors[0].width, monitors[0].height};
    machine.screen.monitors = monitors;
    for (const FolderPicture& p : pictures) {
      machine.files.AddFile(kFolder + p.name, PictureOf(p));
      shapes[kFolder + p.name] = p.shape;
    }
    RecordChoice(machine, kFolder + "gone.png", "2001-01-01");
    std::mt19937 random(seed);
    for (int i = 0; i < 400; ++i) machine.random.picks.push_back(static_cast<int>(random() % 1000));
    machine.files.beforeOpenRead = [this](const std::string& path) {
      if (shapes.count(path)) opened.insert(path);
    };
  }

  // The run on `date`; each monitor's picture, primary first.
  std::vector<std::string> NewDay(const std::string& date = "2026-12-16", const std::string& argument = "") {
    machine.clock.today = date;
    StartProgram(machine, argument);
    EXPECT_FALSE(machine.shell.windowShown) << machine.shell.messages.at(0).text;
    return Shown();
  }

  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (size_t i = 0; i < machine.screen.monitors.size(); ++i) {
      shown.push_back(
          machine.registry.String(kHkcu, layout::kGeneralKey, layout::MonitorWallpaperValue(i)).value_or("-"));
    }
    return shown;
  }

  MemoryPlatform machine;
  std::map<std::string, Shape> shapes;
  std::set<std::string> opened;
};

TEST(MonitorShapes, EachMonitorDrawsFromThePicturesOfItsShapeWhereTheMonitorsAreOfBoth) {
  const struct {
    const char* name;
    std::vector<Monitor> monitors;
  } layouts[] = {
      {"one monitor", kOne},
      {"two landscape", kTwoLandscape},
      {"landscape and portrait", kLandscapeAndPortrait},
      {"three, one portrait", kThreeOnePortrait},
      {"a portrait primary", kPortraitPrimary},
  };
  const struct {
    const char* name;
    std::vector<FolderPicture> pictures;
  } folders[] = {
      {"both shapes", Joined(Pictures("l", 4, Shape::Landscape), Pictures("p", 4, Shape::Portrait))},
      {"only landscape", Pictures("l", 4, Shape::Landscape)},
      {"only portrait", Pictures("p", 4, Shape::Portrait)},
      {"square pictures and landscape", Joined(Pictures("s", 2, Shape::Square), Pictures("l", 4, Shape::Landscape))},
      {"a portrait by its tag among landscape",
       Joined(Pictures("t", 2, Shape::Portrait), Pictures("l", 3, Shape::Landscape))},
  };
  for (const auto& layout : layouts) {
    for (const auto& folder : folders) {
      SCOPED_TRACE(std::string(layout.name) + ", " + folder.name);
      const bool mixed = OfBothShapes(layout.monitors);
      for (uint32_t seed = 0; seed < 24; ++seed) {
        SCOPED_TRACE(seed);
        ShapeRun run(layout.monitors, folder.pictures, seed);
        const std::vector<std::string> shown = run.NewDay();
        std::set<std::string> taken(shown.begin(), shown.end());
        for (size_t i = 0; i < shown.size(); ++i) {
          const Monitor& m = layout.monitors[i];
          const Shape monitor = ShapeOf(m.width, m.height);
          const bool folderHasItsShape = std::any_of(folder.pictures.begin(), folder.pictures.end(),
                                                     [&](const FolderPicture& p) { return Suits(p.shape, monitor); });
          ASSERT_TRUE(run.shapes.count(shown[i])) << shown[i];
          if (mixed && folderHasItsShape) EXPECT_TRUE(Suits(run.shapes[shown[i]], monitor)) << i << ": " << shown[i];
        }
        // Monitors of one shape read no header but those of the pictures taken: the draw is today's.
        if (!mixed) EXPECT_EQ(run.opened, taken);
        EXPECT_LE(run.opened.size(), kMaxShapeDraws * shown.size());
      }
    }
  }
}

TEST(MonitorShapes, AFolderOfManyPicturesHasAtMostSixteenHeadersReadForAMonitorOfTheRareShape) {
  std::vector<FolderPicture> pictures = Pictures("l", 300, Shape::Landscape);
  pictures.push_back({"p1.png", Shape::Portrait});
  size_t foundTheOne = 0;
  for (uint32_t seed = 0; seed < 30; ++seed) {
    SCOPED_TRACE(seed);
    ShapeRun run(kLandscapeAndPortrait, pictures, seed);
    const std::vector<std::string> shown = run.NewDay();
    // The primary's first draw suits it; the portrait monitor's at most sixteen.
    EXPECT_LE(run.opened.size(), 1u + kMaxShapeDraws);
    EXPECT_TRUE(run.opened.count(shown[0]) && run.opened.count(shown[1]));
    foundTheOne += shown[1] == kFolder + "p1.png";
  }
  // Past sixteen draws the last is taken: a landscape picture, nearly always.
  EXPECT_LT(foundTheOne, 5u);
}

TEST(MonitorShapes, TheRoundShowsEachPictureOfAMonitorsShapeOnceBeforeAnyComesAgain) {
  // Square pictures are of both shapes; portrait ones are for the portrait monitor alone.
  const std::vector<FolderPicture> pictures = Joined(
      Joined(Pictures("l", 3, Shape::Landscape), Pictures("s", 1, Shape::Square)), Pictures("p", 3, Shape::Portrait));
  for (uint32_t seed = 0; seed < 12; ++seed) {
    SCOPED_TRACE(seed);
    ShapeRun run(kLandscapeAndPortrait, pictures, seed);
    std::vector<std::string> primary;
    for (int day = 1; day <= 8; ++day) {
      const std::vector<std::string> shown = run.NewDay("2027-01-0" + std::to_string(day));
      primary.push_back(shown[0]);
      EXPECT_TRUE(Suits(run.shapes[shown[1]], Shape::Portrait)) << day;
    }
    for (int round = 0; round < 2; ++round) {
      const std::set<std::string> once(primary.begin() + 4 * round, primary.begin() + 4 * round + 4);
      EXPECT_EQ(once,
                (std::set<std::string>{kFolder + "l1.png", kFolder + "l2.png", kFolder + "l3.png", kFolder + "s1.png"}))
          << round;
    }
  }
}

TEST(MonitorShapes, TheMenusCommandsDrawByShapeToo) {
  const std::vector<FolderPicture> pictures =
      Joined(Pictures("l", 4, Shape::Landscape), Pictures("p", 4, Shape::Portrait));
  for (uint32_t seed = 0; seed < 12; ++seed) {
    SCOPED_TRACE(seed);
    ShapeRun run(kLandscapeAndPortrait, pictures, seed);
    run.NewDay();
    EXPECT_EQ(run.shapes[run.NewDay("2026-12-16", "/next")[0]], Shape::Landscape);
    // Left out from the portrait monitor: it gets another portrait.
    run.machine.screen.cursor = Point{-10, 10};
    const std::string leftOut = run.Shown()[1];
    const std::vector<std::string> shown = run.NewDay("2026-12-16", "/never");
    EXPECT_NE(shown[1], leftOut);
    EXPECT_EQ(run.shapes[shown[1]], Shape::Portrait);
    // A step back to a portrait since deleted: the portrait monitor draws a portrait in its place.
    run.NewDay("2026-12-16", "/next");
    run.machine.files.Delete(shown[1]);
    run.shapes.erase(shown[1]);
    const std::vector<std::string> back = run.NewDay("2026-12-16", "/previous");
    ASSERT_TRUE(run.shapes.count(back[1])) << back[1];
    EXPECT_EQ(run.shapes[back[1]], Shape::Portrait);
  }
}

}  // namespace
}  // namespace quellar
