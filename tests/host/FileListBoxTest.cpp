/*
 * Checks which names the picture list yields, first for one folder and then for a folder tree,
 * against an in-memory machine instead of a real disk. A test adds files with the attributes,
 * short names or reparse tags it needs, builds a list with a mask, and then sets the directory,
 * which is the step that reads the folders. Subfolder bounds therefore have to be set before the
 * directory is. The tree cases sit in a table that one test walks with a new machine for each row,
 * while the tests of the bounds also look at the machine's record of listed folders to see where
 * reading stopped.
 */
#include "app/FileListBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>

#include "platform/memory/MemoryPlatform.h"

namespace quellar {
namespace {

using Names = std::vector<std::string>;

class PictureList : public ::testing::Test {
 protected:
  void Add(const std::string& name, uint32_t attributes = 0) { machine.files.AddFile("C:\\Pics\\" + name, {}, attributes); }

  // The mask alone reads nothing: the list fills when SetDirectory is called, so the files must
  // have been added before this runs. Each call builds a new list, which lets one test try several
  // masks on the same files.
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

// All four names match the mask, so only the attributes decide. Read-only does not keep a file
// out; the directory, hidden and system attributes each do so on their own.
TEST_F(PictureList, LeavesOutFoldersHiddenAndSystemEntries) {
  Add("shown.jpg", kAttrReadOnly);
  Add("folder.jpg", kAttrDirectory);
  Add("hidden.jpg", kAttrHidden);
  Add("system.jpg", kAttrSystem);
  EXPECT_EQ(ListWith("*.jpg"), (Names{"shown.jpg"}));
}

// Each pattern is tried on both the long and the short name. "sunset. jpg" has a space in its
// extension, so *.jpg reaches it only through SUNSET~1.JPG. photo.jpeg meets *.jpe by its short
// name and *.jpeg by its long one, and in a list without subfolders that gives two entries.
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
  // With neither a usable long name nor a short one there is nothing to list the file by, so it
  // must be missing from the result.
  machine.files.AddFile("C:\\Pics\\\xC3\xB8y.jpg").nameOutsideCodePage = true;  // øy.jpg, no short name
  // Sorted by the short name, not where "Å" would go.
  EXPECT_EQ(ListWith("*.jpg"), (Names{"ALESUN~1.JPG", "b.jpg"}));
}

TEST_F(PictureList, PatternsSetBeforeFirstUseAreOnlyRecorded) {
  Add("a.gif");
  Add("b.bmp");
  // The first mask is replaced before any directory is set, so a.gif must not show up later. The
  // count stays 0 until SetDirectory, which also makes the folder the machine's current directory.
  TFileListBox list(machine.files, machine.locale, "*.gif");
  list.SetMask("*.bmp");
  EXPECT_EQ(list.Count(), 0);
  list.SetDirectory("C:\\Pics\\");
  EXPECT_EQ(list.Items(), (Names{"b.bmp"}));
  EXPECT_EQ(machine.files.CurrentDirectory(), "C:\\Pics\\");
  list.SetMask("*.gif;*.bmp");  // after first use: refilled
  EXPECT_EQ(list.Items(), (Names{"a.gif", "b.bmp"}));
}

// Trees as photo folders are: the list reaches into subfolders on its own.
struct TreeCase {
  const char* name;
  // Runs after C:\\Pics itself has been added and before the list is built, so it has only the
  // contents to add.
  std::function<void(MemoryFileSystem&)> make;  // below C:\\Pics
  Names listed;
};

constexpr uint32_t kFolder = kAttrDirectory;
const std::string kTop = "C:\\Pics\\";

// Returns the new entry so that a caller can set its reparse tag in the same statement. The
// directory attribute is always added, so callers pass just the extra ones, or 0 for a plain
// folder.
MemoryFileSystem::File& Folder(MemoryFileSystem& files, const std::string& path, uint32_t attributes) {
  return files.AddFile(kTop + path, {}, kFolder | attributes);
}

// Expected names are relative to C:\\Pics and in the list's own order, since the test compares
// whole vectors. A file that must be passed over is checked simply by its absence from the
// expected names.
const TreeCase kTreeCases[] = {
    {"pictures only in subfolders, sorted by relative path",
     [](MemoryFileSystem& files) {
       files.AddFile(kTop + "Camera Roll\\b.JPG");
       files.AddFile(kTop + "2023\\05\\a.jpg");
       files.AddFile(kTop + "2023\\notes.txt");
       // Matches *.jpg by name, so it would appear in the list if the directory attribute were not
       // checked before the patterns.
       files.AddFile(kTop + "2023\\sub.jpg", {}, kFolder);  // a folder named like a picture
       files.AddFile("C:\\Other\\x.jpg");
     },
     {"2023\\05\\a.jpg", "Camera Roll\\b.JPG"}},
    {"eight levels below the folder and no further",
     [](MemoryFileSystem& files) {
       // The path grows by one folder a turn, giving L1\\at1.jpg, then L1\\L2\\at2.jpg and so on.
       // The ninth turn puts at9.jpg one level past the limit of 8, and it must not be listed.
       std::string path;
       for (int level = 1; level <= 9; ++level) {
         path += "L" + std::to_string(level) + "\\";
         files.AddFile(kTop + path + "at" + std::to_string(level) + ".jpg");
       }
     },
     {"L1\\at1.jpg", "L1\\L2\\at2.jpg", "L1\\L2\\L3\\at3.jpg", "L1\\L2\\L3\\L4\\at4.jpg",
      "L1\\L2\\L3\\L4\\L5\\at5.jpg", "L1\\L2\\L3\\L4\\L5\\L6\\at6.jpg",
      "L1\\L2\\L3\\L4\\L5\\L6\\L7\\at7.jpg", "L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\at8.jpg"}},
    {"hidden and system folders, linked folders and one that refuses listing are passed over",
     [](MemoryFileSystem& files) {
       Folder(files, "$RECYCLE.BIN", kAttrHidden | kAttrSystem);
       files.AddFile(kTop + "$RECYCLE.BIN\\gone.jpg");
       Folder(files, "Private", kAttrHidden);
       files.AddFile(kTop + "Private\\p.jpg");
       Folder(files, "System Volume Information", kAttrSystem);
       files.AddFile(kTop + "System Volume Information\\s.jpg");
       // The tag is what tells a link from other reparse points: a mount point or symlink folder
       // is not entered, whereas the cloud tag in the next case lets the walk go in.
       Folder(files, "Loop", kAttrReparsePoint).reparseTag = kReparseTagMountPoint;  // a junction back up, say
       files.AddFile(kTop + "Loop\\l.jpg");
       Folder(files, "Link", kAttrReparsePoint).reparseTag = kReparseTagSymlink;
       files.AddFile(kTop + "Link\\s.jpg");
       Folder(files, "Locked", 0);
       files.AddFile(kTop + "Locked\\k.jpg");
       // The folder shows up in its parent's listing like any other and fails only when it is read
       // itself. That failure must not end the walk: Kept still has to be reached.
       files.Lookup(kTop + "Locked")->refusesListing = true;
       Folder(files, "Kept", kAttrReadOnly);
       files.AddFile(kTop + "Kept\\hidden.jpg", {}, kAttrHidden);
       files.AddFile(kTop + "Kept\\linked.jpg", {}, kAttrReparsePoint);  // a linked file is still a picture
     },
     {"Kept\\linked.jpg"}},
    {"a OneDrive folder is looked through: a reparse point, but no link",
     [](MemoryFileSystem& files) {
       Folder(files, "OneDrive", kAttrReparsePoint).reparseTag = kReparseTagCloud;
       files.AddFile(kTop + "OneDrive\\here.jpg", {}, kAttrReparsePoint).reparseTag = kReparseTagCloud;
       // Differs from here.jpg by the recall attribute alone, so that attribute, and not the
       // reparse point, marks a file as online-only.
       files.AddFile(kTop + "OneDrive\\online.jpg", {}, kAttrReparsePoint | kAttrRecallOnDataAccess).reparseTag =
           kReparseTagCloud;
     },
     {"OneDrive\\here.jpg"}},
    {"online-only files passed over while any other picture is there",
     [](MemoryFileSystem& files) {
       // Two different attributes, recall on data access and offline, both mark a file as
       // online-only. One local picture two folders down is enough to drop them both, so the
       // choice can be made only once the whole tree has been looked at.
       files.AddFile(kTop + "Cloud\\placeholder.jpg", {}, kAttrReparsePoint | kAttrRecallOnDataAccess);
       files.AddFile(kTop + "offline.jpg", {}, kAttrOffline);
       files.AddFile(kTop + "Deep\\Down\\local.jpg");
     },
     {"Deep\\Down\\local.jpg"}},
    {"online-only files listed when nothing else is",
     [](MemoryFileSystem& files) {
       // The same two files as in the case before, now without a local picture: they are listed
       // rather than leaving the list empty.
       files.AddFile(kTop + "Cloud\\placeholder.jpg", {}, kAttrReparsePoint | kAttrRecallOnDataAccess);
       files.AddFile(kTop + "offline.jpg", {}, kAttrOffline);
     },
     {"Cloud\\placeholder.jpg", "offline.jpg"}},
    {"the same name in two folders is two pictures",
     [](MemoryFileSystem& files) {
       files.AddFile(kTop + "Trip\\IMG_0001.JPG");
       files.AddFile(kTop + "IMG_0001.JPG");
     },
     {"IMG_0001.JPG", "Trip\\IMG_0001.JPG"}},
    {"folders and files the code page cannot name go by their short names",
     [](MemoryFileSystem& files) {
       MemoryFileSystem::File& fjord = files.AddFile(kTop + "\xC3\x85lesund", {}, kFolder);  // Ålesund
       fjord.nameOutsideCodePage = true;
       fjord.shortName = "ALESUN~1";
       files.AddFile(kTop + "\xC3\x85lesund\\boat.jpg");
       // A folder without any usable name cannot be part of a path, so lost.jpg is left out
       // although its own name is plain ASCII.
       files.AddFile(kTop + "\xC3\xB8y", {}, kFolder).nameOutsideCodePage = true;  // øy, no short name
       files.AddFile(kTop + "\xC3\xB8y\\lost.jpg");
       // Matched by its long name, listed by its short one.
       MemoryFileSystem::File& skerry = files.AddFile(kTop + "\xC3\xB8.webp");  // ø.webp
       skerry.nameOutsideCodePage = true;
       skerry.shortName = "F8A2~1.WEB";
       files.AddFile(kTop + "\xB0\xB2\\\xCD\xBC.jpg");  // 安\图.jpg: the code page holds them
     },
     {"ALESUN~1\\boat.jpg", "F8A2~1.WEB", "\xB0\xB2\\\xCD\xBC.jpg"}},
    {"short names match, and a file two patterns match is listed once",
     [](MemoryFileSystem& files) {
       // *.jpe matches the short name and *.jpeg the long one, yet the tree walk gives one entry
       // where the single-folder list gives two. photo.jpg.txt has .jpg only in the middle of its
       // name and ends in .TXT in its short one, so no pattern takes it.
       files.AddFile(kTop + "Trip\\photo.jpeg").shortName = "PHOTO~1.JPE";
       files.AddFile(kTop + "Trip\\photo.jpg.txt").shortName = "PHOTOJ~1.TXT";
     },
     {"Trip\\photo.jpeg"}},
    {"a picture whose path the code page's calls cannot open is passed over",
     [](MemoryFileSystem& files) {
       const std::string deep = std::string(120, 'd') + "\\" + std::string(120, 'e') + "\\";  // 8 + 242 characters
       files.AddFile(kTop + deep + "fits1.jpg");               // 259 characters in all
       files.AddFile(kTop + deep + "too long.jpg");            // 262
       files.AddFile(kTop + deep + "one over.jpg").shortName = "ONEOVE~1.JPG";  // 262, though 8.3 fits
       files.AddFile(kTop + deep + "just over.jpg");           // 260
       // Two double-byte characters, abc and .jpg make 9 characters but 11 bytes. The file must be
       // listed, so the limit has to count characters and not bytes.
       files.AddFile(kTop + deep + "\xCD\xBC\xCD\xBCabc.jpg");  // 259 characters in 261 bytes
     },
     {std::string(120, 'd') + "\\" + std::string(120, 'e') + "\\fits1.jpg",
      std::string(120, 'd') + "\\" + std::string(120, 'e') + "\\\xCD\xBC\xCD\xBCabc.jpg"}},
};

TEST(PictureTree, ListsPicturesInSubfoldersPassingOverWhatCannotOrShouldNotBeRead) {
  for (const TreeCase& c : kTreeCases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform machine;
    machine.files.AddFolder("C:\\Pics");
    c.make(machine.files);
    TFileListBox list(machine.files, machine.locale, "*.jpg;*.jpe;*.jpeg;*.webp");
    // The bounds are, in order, the levels below the folder, the pictures, the folders read and
    // the entries other than pictures. SIZE_MAX leaves the last two open, so in this table only
    // the depth of 8 comes into play. They must be set before SetDirectory, which does the
    // reading.
    list.ListSubfolders({8, 100000, SIZE_MAX, SIZE_MAX});
    list.SetDirectory(kTop);
    EXPECT_EQ(list.Items(), c.listed);
    // One pass over each folder, whatever the number of patterns.
    const std::vector<std::string>& listed = machine.files.listedFolders;
    // A set drops repeats, so equal sizes mean that no folder was listed twice.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
  }
}

TEST(PictureTree, StopsAtItsBoundNearestFoldersFirst) {
  MemoryPlatform machine;
  machine.files.AddFile("C:\\Pics\\top.jpg");
  for (int i = 0; i < 5; ++i) machine.files.AddFile("C:\\Pics\\Year\\" + std::to_string(i) + ".jpg");
  machine.files.AddFile("C:\\Pics\\Year\\Deeper\\far.jpg");
  TFileListBox list(machine.files, machine.locale, "*.jpg");
  list.ListSubfolders({8, 4, SIZE_MAX, SIZE_MAX});
  list.SetDirectory("C:\\Pics\\");
  EXPECT_EQ(list.Items(), (Names{"top.jpg", "Year\\0.jpg", "Year\\1.jpg", "Year\\2.jpg"}));
  EXPECT_EQ(machine.files.listedFolders, (Names{"C:\\Pics\\", "C:\\Pics\\Year\\"}));
}

// A tree of folders without pictures (source code, a drive's root) is read only
// so far: by folders, then by entries other than pictures, in a folder's middle too.
TEST(PictureTree, StopsAtItsFolderAndEntryBounds) {
  struct Case {
    const char* name;
    size_t folders, otherEntries;
    Names listed;
    size_t foldersListed;
  };
  // Folders are read level by level: the top, S0, S1, then S0\\T. A bound of three folders thus
  // loses d.jpg but keeps c.jpg. Folders count as other entries too: x.txt, S0 and S1 make 3, S0's
  // two text files and T bring it to 6, and S1 passes 7 at its second text file.
  const Case cases[] = {
      {"no bound reached", SIZE_MAX, SIZE_MAX, {"a.jpg", "S0\\b.jpg", "S0\\T\\d.jpg", "S1\\c.jpg"}, 4},
      {"three folders read", 3, SIZE_MAX, {"a.jpg", "S0\\b.jpg", "S1\\c.jpg"}, 3},
      // The top folder holds 3 other entries and S0 3; S1's picture comes after its
      // second (pictures count against their own bound only: see SubfolderTest).
      {"seven other entries read", SIZE_MAX, 7, {"a.jpg", "S0\\b.jpg"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform machine;
    machine.files.AddFile(kTop + "a.jpg");
    machine.files.AddFile(kTop + "x.txt");
    // The text files are added before the picture and also sort before it, so S1's picture comes
    // after both of them and is lost when the entry bound stops the reading there.
    for (int s = 0; s < 2; ++s) {
      const std::string sub = kTop + "S" + std::to_string(s) + "\\";
      machine.files.AddFile(sub + "0.txt");
      machine.files.AddFile(sub + "1.txt");
      machine.files.AddFile(sub + (s == 0 ? "b.jpg" : "c.jpg"));
    }
    machine.files.AddFile(kTop + "S0\\T\\d.jpg");
    TFileListBox list(machine.files, machine.locale, "*.jpg");
    list.ListSubfolders({8, 100000, c.folders, c.otherEntries});
    list.SetDirectory(kTop);
    EXPECT_EQ(list.Items(), c.listed);
    EXPECT_EQ(machine.files.listedFolders.size(), c.foldersListed);
  }
}

// The kind of a picture comes from its long name: the short one keeps three
// letters of the extension.
TEST(PictureTree, GivesTheLongNamesExtensionOfAPictureListedByItsShortName) {
  MemoryPlatform machine;
  MemoryFileSystem::File& heic = machine.files.AddFile(kTop + "Trip\\\xC3\x85lesund.heic");  // Ålesund.heic
  heic.nameOutsideCodePage = true;
  heic.shortName = "ALESUN~1.HEI";
  machine.files.AddFile(kTop + "photo.heic").shortName = "PHOTO~1.HEI";
  TFileListBox list(machine.files, machine.locale, "*.heic");
  list.ListSubfolders({8, 100000, SIZE_MAX, SIZE_MAX});
  list.SetDirectory(kTop);
  // An assertion rather than an expectation, because the calls below look extensions up by exactly
  // these listed names.
  ASSERT_EQ(list.Items(), (Names{"photo.heic", "Trip\\ALESUN~1.HEI"}));
  EXPECT_EQ(list.ExtensionOf("Trip\\ALESUN~1.HEI"), ".heic");
  EXPECT_EQ(list.ExtensionOf("photo.heic"), ".heic");
}

}  // namespace
}  // namespace quellar
