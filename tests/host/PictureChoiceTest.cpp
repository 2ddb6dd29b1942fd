/*
 * Checks how the next picture is drawn from a list and how file extensions decide what a picture
 * is and whether it is converted. Random draws come from a script, so both the pick and the number
 * of draws can be compared. The other tests run tables of extensions through the classifying
 * functions, including untidy lists as system decoders may claim them.
 */
#include "wallpaper/PictureChoice.h"

#include <gtest/gtest.h>

#include "platform/memory/MemoryServices.h"

namespace quellar {
namespace {

// Ends in a backslash because the record holds a full path, which is compared with folder and name
// joined.
const std::string kFolder = "C:\\P\\";

struct PickCase {
  const char* name;
  std::vector<std::string> names;
  std::string recorded;
  // Indexes into `names`, handed out in order. A case may supply more than are needed, which shows
  // that drawing stopped.
  std::deque<int> draws;
  std::string picked;
  size_t drawsUsed;
};

// In the second case the draws 0, 0, 0 give the recorded a.jpg and are thrown away; the fourth, 1,
// gives b.jpg. When all names equal the record no draw may be made, since drawing until the pick
// differs would never end.
const PickCase kPickCases[] = {
    {"a single picture, even the recorded one", {"a.jpg"}, kFolder + "a.jpg", {}, "a.jpg", 0},
    {"two pictures: never the recorded one", {"a.jpg", "b.jpg"}, kFolder + "a.jpg", {0, 0, 0, 1}, "b.jpg", 4},
    {"a foreign record is never equal", {"a.jpg", "b.jpg"}, "C:\\Q\\a.jpg", {0}, "a.jpg", 1},
    {"an empty record is never equal", {"a.jpg", "b.jpg"}, "", {1}, "b.jpg", 1},
    {"one name listed twice and recorded", {"a.jpg", "a.jpg"}, kFolder + "a.jpg", {1, 1, 1}, "a.jpg", 0},
    {"a double listing beside another name", {"a.jpg", "a.jpg", "b.jpg"}, kFolder + "a.jpg", {1, 0, 2}, "b.jpg", 3},
};

TEST(PictureChoice, DrawsUntilThePickDiffersFromTheRecord) {
  for (const PickCase& c : kPickCases) {
    SCOPED_TRACE(c.name);
    ScriptedRandom random;
    random.picks = c.draws;
    EXPECT_EQ(PickPictureName(c.names, kFolder, c.recorded, random), c.picked);
    // The script loses an entry with each draw, so what is missing from it is the number of draws.
    EXPECT_EQ(c.draws.size() - random.picks.size(), c.drawsUsed);
  }
}

TEST(PictureChoice, KindIsTheCharacterAfterTheDot) {
  const std::pair<std::string, std::string> cases[] = {
      {".BMP", "B"}, {".JPG", "J"}, {".JPEG", "J"}, {".JPE", "J"}, {".DIB", "D"}, {".GIF", "G"},
      {".PNG", "P"}, {".HTML", "H"}, {". JPG", " "}, {".", "?"},   {"", "?"},
  };
  // The letter is taken as it stands, even a blank, and "?" stands for an extension with nothing
  // after the dot or no dot at all.
  for (const auto& [ext, kind] : cases) EXPECT_EQ(PictureKind(ext), kind) << ext;
}

TEST(PictureChoice, SystemDecodersAddTheirExtensionsButNotThoseOfOtherUses) {
  const struct {
    const char* name;
    std::vector<std::string> claimed;
    std::vector<std::string> added;
  } cases[] = {
      {"no decoders", {}, {}},
      {"commas", {".heic,.heif"}, {".HEIC", ".HEIF"}},
      {"semicolons, as Wine's decoders give them", {".tif;.tiff"}, {".TIF", ".TIFF"}},
      {"both, with blanks and empty items", {" .jxl ;, .AVIF,"}, {".JXL", ".AVIF"}},
      {"the program's own formats stay with its decoders",
       {".bmp,.dib,.rle", ".jpeg,.jpe,.jpg,.jfif,.exif", ".png", ".WebP"},
       {}},
      {"icons, cursors and textures", {".ico,.icon", ".cur", ".dds"}, {}},
      {"each once, in the order claimed", {".tif;.tiff", ".TIFF,.dng", ".tif"}, {".TIF", ".TIFF", ".DNG"}},
      {"no patterns, paths or double extensions", {"*,.*,.t?f,tif,.,.a b,.x/y,.tar.gz,.c:d,.\\e,.a*"}, {}},
  };
  // Order is compared too: the extensions come back in upper case, in the order first claimed.
  for (const auto& c : cases) EXPECT_EQ(SystemPictureExtensions(c.claimed), c.added) << c.name;
}

TEST(PictureChoice, OnlyNMachinesConvertSystemPictures) {
  EXPECT_EQ(ConvertedFormat(kSystemPictureKind, MachineKind::N), PictureFormat::System);
  EXPECT_EQ(ConvertedFormat(kSystemPictureKind, MachineKind::V), std::nullopt);
}

}  // namespace
}  // namespace quellar
