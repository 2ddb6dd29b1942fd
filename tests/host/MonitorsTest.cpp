// Pictures made for several monitors: the box they span, each monitor's
// picture, and the picture made again when the screens change during the day.
#include <gtest/gtest.h>

#include <set>

#include "PngFixtures.h"
#include "TestMachine.h"
#include "platform/memory/MemorySystemDecoders.h"
#include "wallpaper/Screens.h"
#include "wallpaper/SpanPicture.h"

namespace quellar {
namespace {

using namespace quellar::testing;

// The box as the span gives it, and how often each pixel was written.
struct BoxCapture : RunSink {
  // Sets the size that Row and Run rely on, so it has to come before either of them. Everything
  // starts at zero, so a pixel the span never writes keeps a count of 0, which no expectation
  // below accepts, even though its colour would pass for black.
  bool Begin(int w, int h, int bits, const std::vector<PaletteEntry>&) override {
    width = w;
    height = h;
    EXPECT_EQ(bits, 24);
    pixels.assign(static_cast<size_t>(w) * h * 3, 0);
    writes.assign(static_cast<size_t>(w) * h, 0);
    return true;
  }
  // A whole row is a run from column 0, so both ways of delivering pixels go through the same
  // bounds check and the same count.
  bool Row(int y, const uint8_t* row) override { return Run(y, 0, row, width); }
  bool Run(int y, int x, const uint8_t* run, int count) override {
    EXPECT_TRUE(y >= 0 && y < height && x >= 0 && x + count <= width) << x << "," << y << "+" << count;
    for (int i = 0; i < count; ++i) {
      // Index of the pixel in the box. In a box 94 wide, row 2, x 30 and i 1 give 2 * 94 + 31 =
      // 219, whose colour starts at byte 657. The cast comes first so that the product is computed
      // as size_t.
      const size_t at = static_cast<size_t>(y) * width + x + i;
      std::copy_n(run + 3 * i, 3, &pixels[at * 3]);
      ++writes[at];
    }
    return true;
  }
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<int> writes;
};

// Each case gives the monitors, the box expected around them and their text form. The box runs
// from the smallest left and top to the largest right and bottom: for the portrait monitor, from
// -30 to 64, so 94 wide, and as high as the taller monitor, 52.
TEST(Span, EachMonitorsRectangleHoldsItsPictureAndTheRestOfTheBoxIsBlack) {
  const struct {
    const char* name;
    std::vector<Monitor> monitors;
    Monitor box;
    const char* screens;
  } cases[] = {
      {"a portrait monitor left of the primary: negative origin",
       {{0, 0, 64, 48, true}, {-30, 0, 30, 52, false}}, {-30, 0, 94, 52}, "64x48+0+0,30x52-30+0"},
      {"three monitors, one above and left", {{0, 0, 40, 30, true}, {40, 0, 40, 30, false}, {-20, -10, 20, 40, false}},
       {-20, -10, 100, 40}, "40x30+0+0,40x30+40+0,20x40-20-10"},
      {"a gap between two monitors", {{0, 0, 40, 30, true}, {50, 6, 20, 30, false}}, {0, 0, 70, 36},
       "40x30+0+0,20x30+50+6"},
      // Overlapping, one inside another (a projector showing part of the desktop):
      // the black of what no monitor shows must not reach into any of them.
      {"overlapping monitors", {{0, 0, 40, 30, true}, {30, 10, 20, 30, false}, {5, 5, 10, 10, false}},
       {0, 0, 50, 40}, "40x30+0+0,20x30+30+10,10x10+5+5"},
  };
  // Red, green, blue, one colour for each monitor index. The capture holds blue first, so the
  // expected pixel below is built in reverse.
  const uint8_t colours[][3] = {{200, 10, 20}, {30, 180, 40}, {50, 60, 170}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    std::vector<MonitorPicture> pictures;
    for (size_t i = 0; i < c.monitors.size(); ++i) {
      const std::string path = "C:\\" + std::to_string(i) + ".png";
      // Each picture of its monitor's shape, twice its size: filled, flat all the same.
      const int width = 2 * c.monitors[i].width, height = 2 * c.monitors[i].height;
      // A flat picture stays one colour when it is scaled to half its size, so the pixels can be
      // compared exactly, with no tolerance for resampling.
      files.AddFile(path, FlatPng(width, height, colours[i][0], colours[i][1], colours[i][2]));
      PictureSource source;
      source.path = path;
      source.format = PictureFormat::Png;
      pictures.push_back({c.monitors[i], source, width, height});
    }
    // Width and height, then the signed position, joined by commas in the monitors' order. The
    // runs further down find this same form in the registry.
    EXPECT_EQ(ScreensText(c.monitors), c.screens);
    const Monitor box = BoundingBox(c.monitors);
    EXPECT_EQ((std::vector<int>{box.x, box.y, box.width, box.height}),
              (std::vector<int>{c.box.x, c.box.y, c.box.width, c.box.height}));

    BoxCapture capture;
    // Both checks stop the test on failure: the loops index the capture's buffers, which Begin
    // sizes, by the expected dimensions.
    ASSERT_TRUE(MakeSpanPicture(files, pictures, capture));
    ASSERT_EQ((std::vector<int>{capture.width, capture.height}), (std::vector<int>{c.box.width, c.box.height}));
    for (int y = 0; y < capture.height; ++y) {
      for (int x = 0; x < capture.width; ++x) {
        std::vector<int> expected = {0, 0, 0};
        int covering = 0;
        for (size_t i = 0; i < c.monitors.size(); ++i) {
          const Monitor& m = c.monitors[i];
          // From box to desktop coordinates. In the first case x 0 becomes -30, the portrait
          // monitor's left edge, and x 30 becomes 0, where the primary begins.
          const int dx = box.x + x, dy = box.y + y;
          if (dx >= m.x && dx < m.x + m.width && dy >= m.y && dy < m.y + m.height) {
            // The loop goes on after a hit, so where monitors overlap the later one in the list
            // decides the colour.
            expected = {colours[i][2], colours[i][1], colours[i][0]};  // blue, green, red: the last monitor's
            ++covering;
          }
        }
        const size_t at = static_cast<size_t>(y) * capture.width + x;
        // One write for each monitor covering the pixel, or a single black one where none does. In
        // the overlapping case (5, 5) lies in two monitors and is written twice, while (45, 5)
        // lies in none and is written once. Black painted under a monitor first would show as one
        // write too many.
        ASSERT_EQ(capture.writes[at], std::max(covering, 1)) << x << "," << y;
        ASSERT_EQ((std::vector<int>{capture.pixels[at * 3], capture.pixels[at * 3 + 1], capture.pixels[at * 3 + 2]}),
                  expected)
            << x << "," << y;
      }
    }
  }
}

// Left and top edges belong to a monitor, right and bottom do not: x 63 is still the first monitor
// and 64 the second, whose own last column is 93. A pointer on no monitor, such as (64, 40) just
// below the second, or an unknown one gives index 0, here the primary.
TEST(Span, ThePointerIsOnTheMonitorWhoseRectangleHoldsItTheRightAndBottomEdgesOutside) {
  const std::vector<Monitor> monitors = {{0, 0, 64, 48, true}, {64, 0, 30, 40, false}, {-30, 4, 30, 40, false}};
  const struct {
    std::optional<Point> pointer;
    size_t monitor;
  } cases[] = {
      {Point{0, 0}, 0},   {Point{63, 47}, 0},  {Point{64, 0}, 1},   {Point{93, 39}, 1}, {Point{94, 0}, 0},
      {Point{64, 40}, 0}, {Point{-1, 4}, 2},   {Point{-30, 43}, 2}, {Point{-30, 44}, 0}, {Point{-31, 4}, 0},
      {Point{-1, 3}, 0},  {std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer ? std::to_string(c.pointer->x) + "," + std::to_string(c.pointer->y) : "unknown");
    EXPECT_EQ(MonitorAt(monitors, c.pointer), c.monitor);
  }
}

TEST(Span, OnlyWindows8AndLaterSpanSeveralMonitors) {
  const std::vector<Monitor> two = {{0, 0, 64, 48, true}, {64, 0, 30, 40, false}};
  // 6.2 is the version number of Windows 8, the lowest that gets both monitors.
  EXPECT_EQ(ScreensText(MonitorsMadeFor(two, {64, 48}, {6, 2})), "64x48+0+0,30x40+64+0");
  EXPECT_EQ(ScreensText(MonitorsMadeFor(two, {64, 48}, {10, 0})), "64x48+0+0,30x40+64+0");
  EXPECT_EQ(ScreensText(MonitorsMadeFor(two, {64, 48}, {6, 1})), "64x48+0+0");  // Windows 7: the primary alone
  EXPECT_EQ(ScreensText(MonitorsMadeFor({two[0]}, {64, 48}, {10, 0})), "64x48+0+0");
  EXPECT_EQ(ScreensText(MonitorsMadeFor({}, {64, 48}, {10, 0})), "64x48+0+0");  // monitors unknown: the screen's size
}

// Whole runs on an N machine with Windows 10.
class MonitorRun : public ::testing::Test {
 protected:
  const std::string folder = "C:\\Pics\\";

  void SetUp() override {
    SetUpMachine(machine, Kind::N, folder + "Quellar.exe");
    Register(machine, Kind::N);
    machine.version.number = {10, 0};
    machine.screen.size = {64, 48};
  }

  // A missing value reads as "-", so tests can compare it like any other string and tell "not
  // recorded" from a name.
  std::string General(const std::string& name) {
    return machine.registry.String(kHkcu, layout::kGeneralKey, name).value_or("-");
  }
  // Reads the low 16 bits of the width at offset 18 and the height at offset 22 of the bitmap
  // file, low byte first: bytes 44 and 1 would give 44 + 256 = 300. The converted picture must
  // exist and have its headers.
  std::vector<int> ConvertedSize() {
    const Bytes& bmp = machine.files.Get(kConvertedPicture)->bytes;
    return {bmp[18] | bmp[19] << 8, bmp[22] | bmp[23] << 8};
  }
  // Names run from "a" in order, and the second is always b.bmp, so tests can name the files they
  // expect. The blue value grows by 30 with each PNG.
  void AddPictures(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string name = folder + std::string(1, static_cast<char>('a' + i));
      // A bitmap too: the span is one file, so it is converted as well.
      if (i == 1) {
        machine.files.AddFile(name + ".bmp", EncodeFakePicture({20, 20, 1, false, Bytes(20 * 20 * 3, 99)}));
      } else {
        machine.files.AddFile(name + ".png", FlatPng(40, 30, 10, 20, static_cast<uint8_t>(30 * i)));
      }
    }
  }

  MemoryPlatform machine;
};

TEST_F(MonitorRun, EachMonitorGetsADifferentPictureNeverItsOwnYesterday) {
  const std::vector<Monitor> three = {{0, 0, 64, 48, true}, {64, 0, 48, 64, false}, {-40, 0, 40, 30, false}};
  AddPictures(4);  // a.png b.bmp c.png d.png
  const std::vector<std::string> yesterday = {folder + "a.png", folder + "b.bmp", folder + "c.png"};
  for (int pick = 0; pick < 4; ++pick) {
    SCOPED_TRACE(pick);
    machine.screen.monitors = three;
    // The run before overwrote these records, so each pass writes them again. The old date makes a
    // new choice due, and the recorded screens match the present ones, so a change of screens
    // cannot be what causes it.
    RecordChoice(machine, yesterday[0], "2001-01-01");
    machine.registry.SetString(kHkcu, layout::kGeneralKey, "LastWallpaper2", yesterday[1]);
    machine.registry.SetString(kHkcu, layout::kGeneralKey, "LastWallpaper3", yesterday[2]);
    machine.registry.SetString(kHkcu, layout::kGeneralKey, layout::kLastScreensValue, ScreensText(three));
    // Past a pick of the primary's own yesterday, the next.
    machine.random.picks = {pick, pick, pick, 1, 2};
    StartProgram(machine);
    ASSERT_FALSE(machine.shell.windowShown) << machine.shell.messages.at(0).text;
    const std::vector<std::string> today = {General("LastWallpaper"), General("LastWallpaper2"), General("LastWallpaper3")};
    // A set drops duplicates, so three entries mean three different pictures.
    EXPECT_EQ(std::set<std::string>(today.begin(), today.end()).size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(today[i], yesterday[i]) << i;
    // From -40 to 64 + 48 = 112 makes 152 across; the tallest monitor gives 64.
    EXPECT_EQ(ConvertedSize(), (std::vector<int>{152, 64}));
    // 22 is Windows' Span style, which lays one picture across all monitors; with a single monitor
    // the runs below expect 10.
    EXPECT_EQ(machine.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue), "22");
    EXPECT_EQ(machine.registry.String(kHkcu, layout::kDesktopKey, layout::kTileWallpaperValue), "0");
    EXPECT_EQ(machine.desktop.wallpapers.back(), kConvertedPicture);
  }

  // With two pictures for three monitors, each still differs from its own yesterday.
  machine.files.Delete(folder + "c.png");
  machine.files.Delete(folder + "d.png");
  RecordChoice(machine, folder + "a.png", "2001-01-01");
  machine.registry.SetString(kHkcu, layout::kGeneralKey, "LastWallpaper2", folder + "b.bmp");
  machine.registry.SetString(kHkcu, layout::kGeneralKey, "LastWallpaper3", folder + "a.png");
  machine.random.picks = {1};
  StartProgram(machine);
  // Only a.png and b.bmp are left, and yesterday was a, b, a, so today can only be b, a, b. The
  // first and third monitors then share a picture: differing from yesterday outranks differing
  // from each other.
  EXPECT_EQ(General("LastWallpaper"), folder + "b.bmp");
  EXPECT_EQ(General("LastWallpaper2"), folder + "a.png");
  EXPECT_EQ(General("LastWallpaper3"), folder + "b.bmp");
}

TEST_F(MonitorRun, TheScreensChangingDuringTheDayMakeThePictureAgainWithTheSamePictures) {
  AddPictures(3);
  machine.random.picks = {0, 1, 2};
  StartProgram(machine);
  const std::string primary = General("LastWallpaper");
  // No monitors are listed yet, so the screen's size stands for a single monitor at the origin.
  EXPECT_EQ(General(layout::kLastScreensValue), "64x48+0+0");
  EXPECT_EQ(ConvertedSize(), (std::vector<int>{64, 48}));

  // The same screens: nothing is made.
  machine.files.AddFile(kConvertedPicture, Bytes{'B', 'M'});
  StartProgram(machine);
  // These two bytes survive only if the run leaves the file alone.
  EXPECT_EQ(machine.files.Get(kConvertedPicture)->bytes, (Bytes{'B', 'M'}));

  // The resolution changes: made again, the same picture.
  machine.screen.size = {80, 60};
  StartProgram(machine);
  EXPECT_EQ(ConvertedSize(), (std::vector<int>{80, 60}));
  EXPECT_EQ(General("LastWallpaper"), primary);
  EXPECT_EQ(General(layout::kLastScreensValue), "80x60+0+0");

  // A second monitor: the primary keeps its picture, the new one gets another.
  machine.screen.monitors = {{0, 0, 80, 60, true}, {80, 0, 30, 50, false}};
  StartProgram(machine);
  // 80 + 30 across, and the primary's 60 is the greater height.
  EXPECT_EQ(ConvertedSize(), (std::vector<int>{110, 60}));
  EXPECT_EQ(General("LastWallpaper"), primary);
  const std::string second = General("LastWallpaper2");
  EXPECT_NE(second, primary);
  // Without this check a second monitor with no record at all would pass as different from the
  // primary.
  EXPECT_NE(second, "-");
  EXPECT_EQ(General(layout::kLastScreensValue), "80x60+0+0,30x50+80+0");

  // The second monitor turned: made again, both pictures kept.
  machine.screen.monitors[1] = {80, 0, 50, 30, false};
  StartProgram(machine);
  // Now 80 + 50 across. The turned monitor is only 30 high, so the height stays 60.
  EXPECT_EQ(ConvertedSize(), (std::vector<int>{130, 60}));
  EXPECT_EQ(General("LastWallpaper"), primary);
  EXPECT_EQ(General("LastWallpaper2"), second);

  // Undocked: the primary alone again, and the second monitor's record goes.
  machine.screen.monitors.clear();
  StartProgram(machine);
  EXPECT_EQ(ConvertedSize(), (std::vector<int>{80, 60}));
  EXPECT_EQ(General("LastWallpaper2"), "-");
  EXPECT_EQ(machine.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue), "10");

  // A picture made before the screens were recorded (an earlier version's run) is made again.
  machine.registry.DeleteKey(kHkcu, layout::kGeneralKey);
  // Today's date and the same picture are put back, so the missing record of the screens is the
  // one reason left to make the picture again.
  RecordChoice(machine, primary, machine.clock.today);
  machine.files.AddFile(kConvertedPicture, Bytes{'B', 'M'});
  StartProgram(machine);
  EXPECT_EQ(ConvertedSize(), (std::vector<int>{80, 60}));
  EXPECT_EQ(General("LastWallpaper"), primary);
}

TEST_F(MonitorRun, Windows7WithSeveralMonitorsMakesThePictureForThePrimaryAlone) {
  machine.version.number = {6, 1};
  machine.screen.monitors = {{0, 0, 64, 48, true}, {-30, 0, 30, 52, false}};
  AddPictures(1);
  StartProgram(machine);
  // A span would have been 94 by 52, so this size shows that the second monitor was left out.
  EXPECT_EQ(ConvertedSize(), (std::vector<int>{64, 48}));
  EXPECT_EQ(General(layout::kLastScreensValue), "64x48+0+0");
  EXPECT_EQ(General("LastWallpaper2"), "-");
  EXPECT_EQ(machine.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue), "10");
}

TEST_F(MonitorRun, UninstallingForgetsTheScreensAndTheOtherMonitorsPictures) {
  machine.screen.monitors = {{0, 0, 64, 48, true}, {64, 0, 30, 40, false}};
  AddPictures(2);
  StartProgram(machine);
  // Makes sure there is a record to forget; otherwise the last check would pass without anything
  // having been removed.
  ASSERT_NE(General("LastWallpaper2"), "-");
  // These are the two files AddPictures(2) made. With both gone the folder has no picture left,
  // and the next run uninstalls.
  machine.files.Delete(folder + "a.png");
  machine.files.Delete(folder + "b.bmp");
  StartProgram(machine);
  EXPECT_EQ(General(layout::kLastScreensValue), "-");
  EXPECT_EQ(General("LastWallpaper2"), "-");
}

}  // namespace
}  // namespace quellar
