/*
 * Holds a file system to one set of rules, whichever backend stands behind it. Tests set the scene
 * with Write and the backend's own calls, act through files(), and look at the outcome with Read
 * or Found, so a refused operation is also checked for what it left behind. Handles matter to the
 * order of steps: a file being written has to be closed before it is read again. Conditions the
 * FileSystem interface is not used for here, such as a file held by another program or an old
 * date, come from the backend.
 */
#include "Conformance.h"

#include <algorithm>
#include <cstdint>

namespace quellar::conformance {

// Takes a name inside the scratch folder, while Read takes a path as it stands. A failed ASSERT
// returns from this helper alone; the calling test runs on. An empty text still makes a WriteAt of
// zero bytes, which has to succeed.
void FileSystemConformance::Write(const std::string& name, const std::string& text) {
  std::unique_ptr<OutputFile> out = files().Create(At(name));
  ASSERT_TRUE(out) << name;
  ASSERT_TRUE(out->WriteAt(0, text.data(), text.size()));
  ASSERT_TRUE(out->Flush());
  out.reset();
}

// Gives nullopt when the file cannot be opened and "" when it is empty, so a test can tell a
// missing file from a truncated one. The path goes through unchanged, which lets a test pass a
// relative one. The check inside is an EXPECT because a failing ASSERT cannot return from a
// function with a result.
std::optional<std::string> FileSystemConformance::Read(const std::string& path) {
  std::unique_ptr<InputFile> in = files().OpenRead(path);
  if (!in) return std::nullopt;
  std::string text(static_cast<size_t>(in->Size()), '\0');
  // Asks for more than there is: the read stops short at the end.
  std::vector<char> buffer(text.size() + 16);
  // For "new" the buffer has 19 bytes and the read must report 3; for an empty file it has 16 and
  // the read must report 0.
  EXPECT_EQ(in->Read(buffer.data(), buffer.size()), text.size());
  std::copy_n(buffer.begin(), text.size(), text.begin());
  return text;
}

// Sorted because search order differs between volumes.
std::vector<std::string> FileSystemConformance::Found(const std::string& pattern) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : files().Find(At(pattern))) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

using Names = std::vector<std::string>;

TEST_P(FileSystemConformance, CreateInMissingFolderGivesNothing) {
  // Create makes the file but not the folder above it.
  EXPECT_FALSE(files().Create(At("missing\\a.bmp")));
}

TEST_P(FileSystemConformance, WritesLandAtTheirOffsetsWithZerosInTheGaps) {
  std::unique_ptr<OutputFile> out = files().Create(At("a.bmp"));
  ASSERT_TRUE(out);
  ASSERT_TRUE(out->WriteAt(0, "BM", 2));
  // The file is 2 bytes long here, so offset 6 leaves bytes 2 to 5 to be filled with zeros and the
  // length becomes 10.
  ASSERT_TRUE(out->WriteAt(6, "tail", 4));  // beyond the end
  ASSERT_TRUE(out->WriteAt(1, "X", 1));     // over what is there
  ASSERT_TRUE(out->Flush());
  out.reset();  // a file being written is shared with no reader
  // The length is given because a string built from the bare literal would end at the first zero,
  // after "BX".
  EXPECT_EQ(Read(At("a.bmp")), std::string("BX\0\0\0\0tail", 10));
}

TEST_P(FileSystemConformance, CreateTruncatesAnExistingFile) {
  Write("a.bmp", "old content");
  std::unique_ptr<OutputFile> out = files().Create(At("a.bmp"));
  ASSERT_TRUE(out);
  // Nothing is written through this handle, so an empty file afterwards can only be the work of
  // Create.
  ASSERT_TRUE(out->Flush());
  out.reset();
  EXPECT_EQ(Read(At("a.bmp")), "");
}

TEST_P(FileSystemConformance, AMoveReplacesAnExistingFileOnlyWhenAskedTo) {
  Write("new.tmp", "new");
  Write("a.bmp", "old");
  // Write-through alone gives no leave to replace. That the source outlives the refusal shows in
  // the next move, which still brings "new".
  EXPECT_FALSE(files().Move(At("new.tmp"), At("a.bmp"), kMoveWriteThrough));
  EXPECT_EQ(Read(At("a.bmp")), "old");
  EXPECT_TRUE(files().Move(At("new.tmp"), At("a.bmp"), kMoveReplaceExisting | kMoveCopyAllowed | kMoveWriteThrough));
  EXPECT_EQ(Read(At("a.bmp")), "new");
  EXPECT_EQ(Read(At("new.tmp")), std::nullopt);
  // Without a file in the way, no flag is needed.
  EXPECT_TRUE(files().Move(At("a.bmp"), At("b.bmp"), 0));
  EXPECT_EQ(Read(At("b.bmp")), "new");
}

TEST_P(FileSystemConformance, FileHeldOpenByAnotherProgramCannotBeTouched) {
  Write("new.tmp", "new");
  Write("a.jpe", "old");
  // Only the target of the later move is held; new.tmp stays free, so the refusal there is due to
  // a.jpe.
  backend->HoldOpen(At("a.jpe"));
  EXPECT_FALSE(files().OpenRead(At("a.jpe")));
  EXPECT_FALSE(files().Create(At("a.jpe")));
  EXPECT_FALSE(files().Move(At("new.tmp"), At("a.jpe"), kMoveReplaceExisting | kMoveWriteThrough));
  EXPECT_FALSE(files().Delete(At("a.jpe")));
  // No a.jpg exists, so the target is no ground for refusing; the held source is.
  EXPECT_FALSE(files().Rename(At("a.jpe"), At("a.jpg")));  // the program's .jpe to .jpg step
  EXPECT_EQ(Read(At("new.tmp")), "new");
  EXPECT_EQ(Read(At("a.jpg")), std::nullopt);
}

TEST_P(FileSystemConformance, DeleteRemovesAFileOnce) {
  Write("a.bmp", "x");
  EXPECT_TRUE(files().Delete(At("a.bmp")));
  EXPECT_EQ(Read(At("a.bmp")), std::nullopt);
  // A file already gone counts as a failure, not as a delete with nothing to do.
  EXPECT_FALSE(files().Delete(At("a.bmp")));
}

TEST_P(FileSystemConformance, RenameRefusesAnExistingTarget) {
  Write("a.bmp", "a");
  Write("b.bmp", "b");
  // Rename has no flag for replacing, unlike Move, so a taken name must leave both files as they
  // were.
  EXPECT_FALSE(files().Rename(At("a.bmp"), At("b.bmp")));
  EXPECT_EQ(Read(At("a.bmp")), "a");
  EXPECT_EQ(Read(At("b.bmp")), "b");

  EXPECT_TRUE(files().Rename(At("a.bmp"), At("c.bmp")));
  EXPECT_EQ(Read(At("a.bmp")), std::nullopt);
  EXPECT_EQ(Read(At("c.bmp")), "a");
}

TEST_P(FileSystemConformance, RelativePathsResolveAgainstTheCurrentDirectory) {
  backend->MakeFolder(At("Pictures"));
  Write("Pictures\\a.jpg", "jpeg");
  // An ASSERT, since the bare name below means something only once the folder has changed. On
  // Windows this is a setting of the whole process, which is why that backend puts the old
  // directory back when it is destroyed.
  ASSERT_TRUE(files().SetCurrentDirectory(At("Pictures")));
  EXPECT_EQ(Read("a.jpg"), "jpeg");
  EXPECT_FALSE(files().SetCurrentDirectory(At("missing")));
}

TEST_P(FileSystemConformance, FindMatchesLongAndShortNamesIgnoringCase) {
  Write("a.JPG", "");
  Write("b.jpg", "");
  Write("c.png", "");
  // Its short name ends in .JPE, so "*.jpe" finds it and "*.jpg" does not. Either way the search
  // reports the long name.
  backend->MakeFileWithShortName(At("photo.jpeg"));
  const struct {
    const char* pattern;
    Names expected;
  } cases[] = {
      {"*.jpg", {"a.JPG", "b.jpg"}},
      {"*.JPG", {"a.JPG", "b.jpg"}},
      {"?.jpg", {"a.JPG", "b.jpg"}},
      {"*.jpe", {"photo.jpeg"}},  // only through the short name
      {"*.jpeg", {"photo.jpeg"}},
      {"*.gif", {}},
  };
  // Found sorts by bytes, so the expected lists have to be written in that order.
  for (const auto& c : cases) EXPECT_EQ(Found(c.pattern), c.expected) << c.pattern;
}

// "Ålesund가.jpg": neither code page 936 nor 1252 has a form for the Hangul syllable.
TEST_P(FileSystemConformance, NamesTheCodePageCannotHoldComeUnderTheirShortNames) {
  Write("a.jpg", "plain");
  backend->MakeFileNamedOutsideCodePage(backend->ScratchFolder(), "\xC3\x85lesund\xEA\xB0\x80.jpg", "fjord");
  backend->MakeFileWithShortName(At("photo.jpeg"));
  const Names found = Found("*.jpg");
  // Two and not three: photo.jpeg has .JPE as its short extension and stays out of "*.jpg".
  ASSERT_EQ(found.size(), 2u);
  // The volume may choose the short name, so the test takes whichever result is not a.jpg instead
  // of expecting a certain text.
  const std::string standIn = found[0] == "a.jpg" ? found[1] : found[0];
  EXPECT_EQ(Found("*.JPG"), found);
  EXPECT_EQ(Read(At(standIn)), "fjord");
  EXPECT_TRUE(files().FileExists(At(standIn)));
  EXPECT_TRUE(files().KnownByShortNameOnly(At(standIn)));
  EXPECT_FALSE(files().KnownByShortNameOnly(At("a.jpg")));
  EXPECT_FALSE(files().KnownByShortNameOnly(At("photo.jp*")));  // a short name too, but a long name that fits
  EXPECT_FALSE(files().KnownByShortNameOnly(At("missing.jpg")));
  // A question mark is what a lossy conversion commonly leaves behind, and in a search it is a
  // wildcard, so a name with one could not be relied on to open this file.
  EXPECT_EQ(standIn.find('?'), std::string::npos) << standIn;
}

// One pass over a folder gives what the searches for patterns would match: the
// short names beside the long ones, and a long name the code page cannot hold
// both as its stand-in and, for matching, as far as the code page goes.
TEST_P(FileSystemConformance, ListFolderGivesEachEntryOnceWithItsShortName) {
  backend->MakeFolder(At("album"));
  Write("a.jpg", "");
  backend->MakeFileWithShortName(At("photo.jpeg"));
  backend->MakeFileNamedOutsideCodePage(backend->ScratchFolder(), "\xC3\x85lesund\xEA\xB0\x80.webp", "fjord");
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(files().ListFolder(backend->ScratchFolder(), entries, SIZE_MAX));
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 4u);
  const DirectoryEntry& standIn = entries[0];  // an upper-case short name sorts first
  EXPECT_EQ(standIn.name.substr(standIn.name.size() - 4), ".WEB") << standIn.name;
  EXPECT_EQ(Read(At(standIn.name)), "fjord");
  const std::string lost = std::string("lesund") + kLostCharacter + ".webp";
  // Guards the subtraction below, which would wrap around on a shorter name. Only the tail is
  // compared, because code page 1252 has the first letter and another code page may not.
  ASSERT_GE(standIn.lostLongName.size(), lost.size());
  EXPECT_EQ(standIn.lostLongName.substr(standIn.lostLongName.size() - lost.size()), lost);
  EXPECT_EQ(entries[1].name, "a.jpg");
  EXPECT_EQ(entries[2].name, "album");
  EXPECT_NE(entries[2].attributes & kAttrDirectory, 0u);
  EXPECT_EQ(entries[3].name, "photo.jpeg");
  EXPECT_EQ(entries[3].shortName.substr(entries[3].shortName.size() - 4), ".JPE") << entries[3].shortName;
  EXPECT_TRUE(entries[3].lostLongName.empty());

  // The vector still holds four entries from the first call, so a size of 3 also shows that the
  // list is replaced, not added to. Stopping at the bound counts as success.
  ASSERT_TRUE(files().ListFolder(backend->ScratchFolder(), entries, 3));
  EXPECT_EQ(entries.size(), 3u);  // a bound on the entries read, not on the folder's
  EXPECT_FALSE(files().ListFolder(At("missing\\"), entries, SIZE_MAX));
  // A path that names a file fails just as a missing folder does; neither passes for an empty
  // folder.
  EXPECT_FALSE(files().ListFolder(At("a.jpg\\"), entries, SIZE_MAX));
}

TEST_P(FileSystemConformance, FindReportsFoldersWithTheDirectoryAttribute) {
  backend->MakeFolder(At("album.jpg"));
  Write("a.jpg", "");
  // Calls Find directly because Found keeps the names and drops the attributes.
  std::vector<DirectoryEntry> found = files().Find(At("*.jpg"));
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.name < b.name; });
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "a.jpg");
  EXPECT_EQ(found[0].attributes & kAttrDirectory, 0u);
  EXPECT_EQ(found[1].name, "album.jpg");
  EXPECT_NE(found[1].attributes & kAttrDirectory, 0u);
}

TEST_P(FileSystemConformance, FileExistsOnlyForFilesWithADosDate) {
  Write("picture.bmp", "x");
  Write("old.bmp", "x");
  // DOS dates begin in 1980, so this file is there but has no date of that kind, and FileExists
  // has to say no.
  backend->SetLastWriteYear(At("old.bmp"), 1975);
  backend->MakeFolder(At("Pictures"));
  const struct {
    const char* path;
    bool exists;
  } cases[] = {
      {"picture.bmp", true},  {"PICTURE.BMP", true}, {"pict*.bmp", true}, {"pictur?.bmp", true},
      {"missing.bmp", false}, {"none*.bmp", false},  {"Pictures", false}, {"old.bmp", false},
  };
  // A pattern counts as existing when a fitting file matches it: "pict*.bmp" finds picture.bmp,
  // "none*.bmp" finds nothing. A folder does not count, even under its exact name.
  for (const auto& c : cases) EXPECT_EQ(files().FileExists(At(c.path)), c.exists) << c.path;
}

}  // namespace
}  // namespace quellar::conformance
