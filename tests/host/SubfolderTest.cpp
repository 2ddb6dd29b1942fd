// Whole runs on photo folders that are trees: installation, removal and the
// daily choice over pictures in subfolders.
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "TestMachine.h"
#include "app/Texts.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Pics\\";
const std::string kToday = "2026-12-16";
const std::string kYesterday = "2026-12-15";

struct TreeFile {
  std::string path;  // below kFolder
  uint32_t attributes = 0;
};

struct TreeRun {
  const char* name;
  Kind kind;
  bool registered;
  std::vector<TreeFile> files;
  std::vector<std::string> messages;
  bool entryAfter;
  std::string recorded;  // below kFolder; empty: no record
};

const std::string kHidden = "Hidden";

const TreeRun kTreeRuns[] = {
    {.name = "pictures only in subfolders install",
     .kind = Kind::N,
     .registered = false,
     .files = {{"2024\\07\\beach.jpg"}, {"2024\\readme.txt"}},
     .messages = {texts::kInstalled},
     .entryAfter = true,
     .recorded = "2024\\07\\beach.jpg"},
    {.name = "only online-only pictures still install",
     .kind = Kind::N,
     .registered = false,
     .files = {{"OneDrive\\cloud.jpg", kAttrRecallOnDataAccess}},
     .messages = {texts::kInstalled},
     .entryAfter = true,
     .recorded = "OneDrive\\cloud.jpg"},
    {.name = "pictures only in a hidden folder remove the entry",
     .kind = Kind::N,
     .registered = true,
     .files = {{kHidden + "\\beach.jpg"}},
     .messages = {texts::kUninstalled},
     .entryAfter = false},
    {.name = "pictures only too deep cannot install",
     .kind = Kind::N,
     .registered = false,
     .files = {{"1\\2\\3\\4\\5\\6\\7\\8\\9\\beach.jpg"}},
     .messages = {texts::kCannotInstall},
     .entryAfter = false},
    {.name = "V machines look beside the program only",
     .kind = Kind::V,
     .registered = false,
     .files = {{"2024\\07\\beach.jpg"}},
     .messages = {texts::kCannotInstall},
     .entryAfter = false},
};

TEST(Subfolders, InstallAndRemovalFollowFromThePicturesOfTheTree) {
  for (const TreeRun& c : kTreeRuns) {
    SCOPED_TRACE(c.name);
    MemoryPlatform machine;
    SetUpMachine(machine, c.kind, kFolder + "Quellar.exe");
    if (c.registered) Register(machine, c.kind);
    machine.files.AddFile(kFolder + kHidden, {}, kAttrDirectory | kAttrHidden);
    for (const TreeFile& file : c.files) machine.files.AddFile(kFolder + file.path, EncodeJpeg({16, 8}), file.attributes);

    StartProgram(machine);

    EXPECT_EQ(MessageTexts(machine), c.messages);
    EXPECT_EQ(machine.registry.String(kHklm, RunKeyOf(c.kind), layout::kAutostartValue).has_value(), c.entryAfter);
    const std::optional<std::string> record =
        machine.registry.String(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue);
    EXPECT_EQ(record, c.recorded.empty() ? std::nullopt : std::optional<std::string>(kFolder + c.recorded));
  }
}

class SubfolderChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpMachine(machine, Kind::N, kFolder + "Quellar.exe");
    Register(machine, Kind::N);
  }

  void Add(const std::string& path) { machine.files.AddFile(kFolder + path, EncodeJpeg({16, 8})); }

  std::string Recorded() {
    return machine.registry.String(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue).value_or("(none)");
  }

  MemoryPlatform machine;
};

TEST_F(SubfolderChoice, TheSameNameInAnotherFolderIsAnotherPicture) {
  Add("Trip\\IMG_0001.JPG");
  Add("IMG_0001.JPG");
  RecordChoice(machine, kFolder + "Trip\\IMG_0001.JPG", kYesterday);
  machine.random.picks = {1, 1, 0};  // the list: "IMG_0001.JPG", "Trip\IMG_0001.JPG"
  StartProgram(machine);
  EXPECT_EQ(Recorded(), kFolder + "IMG_0001.JPG");
  EXPECT_TRUE(machine.random.picks.empty());

  // The recorded picture in a subfolder keeps the same day.
  RecordChoice(machine, kFolder + "Trip\\IMG_0001.JPG", kToday);
  machine.random.seeds.clear();
  StartProgram(machine);
  EXPECT_EQ(Recorded(), kFolder + "Trip\\IMG_0001.JPG");
  EXPECT_TRUE(machine.random.seeds.empty());
}

// A same-day record is kept only while its picture is listed: a folder hidden
// since, or a copy in a folder of bitmaps taking over from one in a folder of
// photos, chooses again, and the desktop is never handed an empty path.
TEST_F(SubfolderChoice, ASameDayRunKeepsOnlyAListedPicture) {
  const struct {
    const char* name;
    std::string recorded;
  } cases[] = {
      {"the trip folder hidden since", kFolder + "Trip\\sea.jpg"},
      {"a copy in a folder of bitmaps took over", "C:\\Photos\\sea.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform m;
    SetUpMachine(m, Kind::N, kFolder + "Quellar.exe");
    Register(m, Kind::N);
    m.files.AddFile(kFolder + "wall.bmp", Bitmap24(4, 3));
    m.files.AddFile(kFolder + "Trip\\sea.jpg", EncodeJpeg({16, 8}));
    m.files.Lookup(kFolder + "Trip")->attributes |= kAttrHidden;
    m.files.AddFile("C:\\Photos\\sea.jpg", EncodeJpeg({16, 8}));
    RecordChoice(m, c.recorded, kToday);

    StartProgram(m);

    EXPECT_EQ(m.desktop.wallpapers, std::vector<std::string>{kFolder + "wall.bmp"});
    EXPECT_EQ(m.registry.String(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue), kFolder + "wall.bmp");
    EXPECT_FALSE(m.shell.windowShown);
  }
}

// The draw indexes the list in its order of relative paths, whatever order the
// disk hands the folders out in, and the window shows those paths.
TEST_F(SubfolderChoice, TheDrawIndexesRelativePathsAndTheWindowShowsThem) {
  Add("b\\a.jpg");
  Add("a\\z.jpg");
  Add("a.jpg");
  machine.files.AddFile(kFolder + "a\\broken.jpg", {'n', 'o'});
  machine.random.picks = {1};
  StartProgram(machine);
  ASSERT_TRUE(machine.shell.windowShown);  // "a\broken.jpg" is no JPEG picture
  EXPECT_EQ(machine.shell.listItems, (std::vector<std::string>{"a.jpg", "a\\broken.jpg", "a\\z.jpg", "b\\a.jpg"}));
}

TEST_F(SubfolderChoice, AtMostOneHundredThousandPicturesAreListed) {
  Add("first.jpg");
  for (int i = 0; i < 100000; ++i) machine.files.AddFile(kFolder + "Big\\" + std::to_string(i) + ".jpg");
  machine.random.picks = {0};  // the first in order: "Big\0.jpg", no JPEG picture
  StartProgram(machine);
  ASSERT_TRUE(machine.shell.windowShown);
  EXPECT_EQ(machine.shell.listItems.size(), 100000u);
  EXPECT_EQ(machine.shell.listItems.back(), "first.jpg");  // the folder's own came first
}

}  // namespace
}  // namespace quellar
