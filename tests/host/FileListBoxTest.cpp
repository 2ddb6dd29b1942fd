#include "app/FileListBox.h"

#include <gtest/gtest.h>

#include "platform/memory/MemoryPlatform.h"

namespace quellar {
namespace {

using Names = std::vector<std::string>;

class PictureList : public ::testing::Test {
 protected:
  void Add(const std::string& name, uint32_t attributes = 0) { machine.files.AddFile("C:\\Pics\\" + name, {}, attributes); }

  Names ListWith(const std::string& mask) {
    TFileListBox list(machine.files, machine.locale, mask);
    list.SetDirectory("C:\\Pics\\");
    return list.Items();
  }

  MemoryPlatform machine;
};

TEST_F(PictureList, ListsMatchingFilesSortedWithoutCase) {
  Add("b.JPG");
  Add("A.bmp");
  Add("c.dib");
  Add("notes.txt");
  machine.files.AddFile("C:\\Other\\x.bmp");
  EXPECT_EQ(ListWith("*.bmp;*.jpg;*.dib"), (Names{"A.bmp", "b.JPG", "c.dib"}));
}

TEST_F(PictureList, LeavesOutFoldersHiddenAndSystemEntries) {
  Add("shown.jpg", kAttrReadOnly);
  Add("folder.jpg", kAttrDirectory);
  Add("hidden.jpg", kAttrHidden);
  Add("system.jpg", kAttrSystem);
  EXPECT_EQ(ListWith("*.jpg"), (Names{"shown.jpg"}));
}

TEST_F(PictureList, MatchesShortNamesAndListsADoubleMatchTwice) {
  machine.files.AddFile("C:\\Pics\\photo.jpeg").shortName = "PHOTO~1.JPE";
  machine.files.AddFile("C:\\Pics\\sunset. jpg").shortName = "SUNSET~1.JPG";
  EXPECT_EQ(ListWith("*.jpg;*.jpe"), (Names{"photo.jpeg", "sunset. jpg"}));
  EXPECT_EQ(ListWith("*.jpe;*.jpeg"), (Names{"photo.jpeg", "photo.jpeg"}));
}

TEST_F(PictureList, ListsANameTheCodePageCannotHoldByItsShortNameOrNotAtAll) {
  Add("b.jpg");
  MemoryFileSystem::File& fjord = machine.files.AddFile("C:\\Pics\\\xC3\x85lesund.jpg");  // Ålesund.jpg
  fjord.nameOutsideCodePage = true;
  fjord.shortName = "ALESUN~1.JPG";
  machine.files.AddFile("C:\\Pics\\\xC3\xB8y.jpg").nameOutsideCodePage = true;  // øy.jpg, no short name
  // Sorted by the short name, not where "Å" would go.
  EXPECT_EQ(ListWith("*.jpg"), (Names{"ALESUN~1.JPG", "b.jpg"}));
}

TEST_F(PictureList, PatternsSetBeforeFirstUseAreOnlyRecorded) {
  Add("a.gif");
  Add("b.bmp");
  TFileListBox list(machine.files, machine.locale, "*.gif");
  list.SetMask("*.bmp");
  EXPECT_EQ(list.Count(), 0);
  list.SetDirectory("C:\\Pics\\");
  EXPECT_EQ(list.Items(), (Names{"b.bmp"}));
  EXPECT_EQ(machine.files.CurrentDirectory(), "C:\\Pics\\");
  list.SetMask("*.gif;*.bmp");  // after first use: refilled
  EXPECT_EQ(list.Items(), (Names{"a.gif", "b.bmp"}));
}

}  // namespace
}  // namespace quellar
