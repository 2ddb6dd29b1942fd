// Light and dark folders: which pictures a choice draws from in Windows' mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "TestMachine.h"
#include "wallpaper/RoundState.h"
#include "wallpaper/ThemeFolders.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Pics\\";
const std::string kDeep = "\xC9\xEE\xC9\xAB";   // "深色"
const std::string kLight = "\xC7\xB3\xC9\xAB";  // "浅色"

TEST(ThemeFolders, APictureCountsUnlessAFolderOnItsPathIsNamedForTheOtherMode) {
  struct Case {
    std::string name;
    bool inDark;
    bool inLight;
  };
  const Case cases[] = {
      {"a.jpg", true, true},
      {"dark.jpg", true, true},  // a file, not a folder
      {"dark\\a.jpg", true, false},
      {"DARK\\a.jpg", true, false},
      {"Light\\a.jpg", false, true},
      {kDeep + "\\a.jpg", true, false},
      {kLight + "\\a.jpg", false, true},
      {"2024\\Trips\\dArK\\Alps\\a.jpg", true, false},
      {"2024\\" + kLight + "\\" + kDeep + "\\a.jpg", false, false},  // in both: counts in neither
      {"darker\\a.jpg", true, true},
      {kDeep + "\xD5\xD5\\a.jpg", true, true},  // "深色照"
      // The second byte of a Chinese character may be "\" or a letter: it splits
      // and folds nothing.
      {"\x81\\dark\\a.jpg", true, true},
      {"\x81\\light\\a.jpg", true, true},
      {"\x81Light\\a.jpg", true, true},
  };
  const MemoryLocale locale;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitsThemeMode(c.name, ThemeMode::Dark, locale), c.inDark);
    EXPECT_EQ(FitsThemeMode(c.name, ThemeMode::Light, locale), c.inLight);
  }
  // Where the mode would leave out every picture, nothing is left out.
  const std::vector<std::string> allLight = {"light\\a.jpg", kLight + "\\b.jpg"};
  EXPECT_EQ(PicturesOfMode(allLight, ThemeMode::Dark, locale), allLight);
  EXPECT_EQ(PicturesOfMode({"dark\\a.jpg", "light\\b.jpg", "c.jpg"}, ThemeMode::Dark, locale),
            (std::vector<std::string>{"dark\\a.jpg", "c.jpg"}));
}

class ModeSwitch : public ::testing::Test {
 protected:
  ModeSwitch() {
    SetUpMachine(machine, Kind::N, kFolder + "Quellar.exe");
    Register(machine, Kind::N);
  }

  void Add(const std::string& name) { machine.files.AddFile(kFolder + name, EncodeJpeg({16, 8})); }
  void SetMode(ThemeMode mode) {
    machine.registry.SetValue(kHkcu, layout::kPersonalizeKey, layout::kSystemUsesLightThemeValue,
                              {kRegDword, {mode == ThemeMode::Dark ? uint8_t{0} : uint8_t{1}, 0, 0, 0}});
  }
  std::string Recorded() {
    return machine.registry.String(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue).value_or("(none)");
  }
  const MemoryFileSystem::File* RoundFile() {
    return machine.files.Get(kLocalAppData + "\\" + RoundStateName(kFolder));
  }

  MemoryPlatform machine;
};

TEST_F(ModeSwitch, ASameDayRunInTheOtherModeChoosesAgainFromItsPicturesWithoutCountingForTheRound) {
  for (const char* name : {"a.jpg", "dark\\b.jpg", "light\\c.jpg"}) Add(name);
  SetMode(ThemeMode::Light);
  RecordChoice(machine, kFolder + "light\\c.jpg", machine.clock.today);
  StartProgram(machine);
  EXPECT_EQ(Recorded(), kFolder + "light\\c.jpg");  // kept: it fits the mode
  EXPECT_TRUE(machine.random.seeds.empty());
  EXPECT_EQ(machine.shell.listItems, (std::vector<std::string>{"a.jpg", "light\\c.jpg"}));

  SetMode(ThemeMode::Dark);
  machine.random.picks = {1};
  StartProgram(machine);
  EXPECT_EQ(Recorded(), kFolder + "dark\\b.jpg");
  EXPECT_EQ(machine.desktop.wallpapers.back(), kConvertedPicture);
  EXPECT_EQ(machine.shell.listItems, (std::vector<std::string>{"a.jpg", "dark\\b.jpg"}));
  EXPECT_EQ(RoundFile(), nullptr);  // a same-day choice leaves the round as it was
  EXPECT_TRUE(machine.shell.messages.empty());

  // Back in the light the same day, a.jpg fits both modes and stays.
  RecordChoice(machine, kFolder + "a.jpg", machine.clock.today);
  SetMode(ThemeMode::Light);
  machine.random.seeds.clear();
  StartProgram(machine);
  EXPECT_EQ(Recorded(), kFolder + "a.jpg");
  EXPECT_TRUE(machine.random.seeds.empty());
}

TEST_F(ModeSwitch, WhereTheModeLeavesOutEveryPictureNothingIsLeftOut) {
  for (const char* name : {"light\\a.jpg", "light\\b.jpg"}) Add(name);
  SetMode(ThemeMode::Dark);
  RecordChoice(machine, kFolder + "light\\a.jpg", machine.clock.today);
  StartProgram(machine);
  EXPECT_EQ(Recorded(), kFolder + "light\\a.jpg");
  EXPECT_TRUE(machine.random.seeds.empty());
  EXPECT_EQ(machine.shell.listItems, (std::vector<std::string>{"light\\a.jpg", "light\\b.jpg"}));
}

TEST_F(ModeSwitch, InstallAndRemovalStillGoByEveryPictureOfTheTree) {
  Add("dark\\a.jpg");
  SetMode(ThemeMode::Light);
  machine.registry.SetString(kHklm, layout::kRunKey, layout::kAutostartValue, "");  // not installed
  StartProgram(machine);
  EXPECT_EQ(MessageTexts(machine), std::vector<std::string>{"\xB0\xB2\xD7\xB0\xB3\xC9\xB9\xA6!"});  // "安装成功!"
  EXPECT_EQ(Recorded(), kFolder + "dark\\a.jpg");

  machine.files.Delete(kFolder + "dark\\a.jpg");
  ASSERT_NE(RoundFile(), nullptr);
  StartProgram(machine);
  EXPECT_EQ(RoundFile(), nullptr);  // removal takes the round with it
}

}  // namespace
}  // namespace quellar
