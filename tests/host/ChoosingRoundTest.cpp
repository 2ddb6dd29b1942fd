// Choosing rounds on N machines: every listed picture once before any comes
// again, kept per program folder in a small file of the user's profile.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "TestMachine.h"
#include "platform/memory/MemoryFileSystem.h"
#include "wallpaper/ChoosingRound.h"
#include "wallpaper/RoundState.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Pics\\";
// The name comes from the program folder and the place from the user's profile, so both tell
// rounds apart.
const std::string kRoundFile = kLocalAppData + "\\" + RoundStateName(kFolder);

// The file after a new day showed a.jpg and the next b.jpg, written out by hand.
const Bytes kAThenB = {0x51, 0x52, 0x4E, 0x44, 0x01, 0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00, 0xC3, 0x3E, 0x52, 0x66,
                       0x54, 0x8E, 0xEA, 0x77, 0x02, 0x00, 0x00, 0x00, 0xC1, 0xB7, 0xA9, 0x3A, 0xB5, 0x9B, 0x07, 0x4C,
                       0x8C, 0x7B, 0xDD, 0xD6, 0xA5, 0x71, 0xF2, 0xC0, 0x6D, 0x48, 0x5B, 0xAF, 0xFC, 0x9F, 0xB8, 0x20};

class Rounds : public ::testing::Test {
 protected:
  Rounds() {
    SetUpMachine(machine, Kind::N, kFolder + "Quellar.exe");
    Register(machine, Kind::N);
  }

  void Add(const std::string& name) { machine.files.AddFile(kFolder + name, EncodeJpeg({16, 8})); }

  // A run on a day of its own; the picture it chose.
  std::string NewDay() {
    // The counter gives each run a new date, so a new picture is due every time.
    machine.clock.today = "day " + std::to_string(++day);
    StartProgram(machine);
    // The streamed text is evaluated only on failure, so at(0) is not reached with an empty list.
    EXPECT_TRUE(MessageTexts(machine).empty()) << MessageTexts(machine).at(0);
    const std::string recorded = machine.registry.String(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue).value();
    return recorded.substr(kFolder.size());
  }

  Bytes RoundFile() {
    // A missing file reads as no bytes, so a comparison fails instead of following a null pointer.
    const MemoryFileSystem::File* file = machine.files.Get(kRoundFile);
    return file ? file->bytes : Bytes{};
  }

  MemoryPlatform machine;
  int day = 0;
};

TEST_F(Rounds, TenDaysOverFivePicturesShowEachTwiceAndTheSecondRoundDoesNotBeginWithTheLastPicture) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) Add(name);
  // Each pick indexes the pictures not yet shown, in list order; the last one of
  // a round takes no pick. On day 6 the first pick names a.jpg, shown on day 5,
  // and is drawn again.
  machine.random.picks = {4, 3, 2, 1, /* new round */ 0, 2, 0, 2, 1};
  // The second round traced: 0 is a.jpg and is refused, 2 is c.jpg; of a, b, d, e pick 0 is a.jpg;
  // of b, d, e pick 2 is e.jpg; of b, d pick 1 is d.jpg; b.jpg is left.
  const std::vector<std::string> expected = {"e.jpg", "d.jpg", "c.jpg", "b.jpg", "a.jpg",
                                             "c.jpg", "a.jpg", "e.jpg", "d.jpg", "b.jpg"};
  std::vector<std::string> shown;
  for (int i = 0; i < 10; ++i) shown.push_back(NewDay());
  EXPECT_EQ(shown, expected);
  // Nine picks serve ten days: four in the first round, five in the second with the repeated draw.
  // One left over would mean a draw was skipped.
  EXPECT_TRUE(machine.random.picks.empty());
}

TEST_F(Rounds, ThePictureOfTheDayOnlyCountsOnceConvertedAndRecorded) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) Add(name);
  EXPECT_EQ(NewDay(), "a.jpg");
  EXPECT_EQ(NewDay(), "b.jpg");
  EXPECT_EQ(RoundFile(), kAThenB);

  // Same-day runs keep the picture and the round.
  StartProgram(machine);
  EXPECT_EQ(RoundFile(), kAThenB);

  // A picture that fails to convert is not counted: the next run picks it again.
  machine.files.Lookup(kFolder + "c.jpg")->bytes = {'n', 'o'};
  // Set by hand, since NewDay expects no message and this run shows one.
  machine.clock.today = "day 3";
  StartProgram(machine);
  EXPECT_EQ(machine.shell.messages.size(), 1u);
  EXPECT_EQ(RoundFile(), kAThenB);
}

TEST_F(Rounds, PicturesAddedMidRoundJoinItAndRemovedOnesLeaveIt) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) Add(name);
  EXPECT_EQ(NewDay(), "a.jpg");
  EXPECT_EQ(NewDay(), "b.jpg");
  Add("e.jpg");
  machine.files.Delete(kFolder + "c.jpg");
  // Only d.jpg and the new e.jpg are still to come: the deleted c.jpg is no longer in the list.
  EXPECT_EQ(NewDay(), "d.jpg");
  EXPECT_EQ(NewDay(), "e.jpg");
  EXPECT_EQ(RoundFile().size(), kRoundStateFixedBytes + 4 * 8);  // a, b, d, e: nothing of c
  EXPECT_EQ(NewDay(), "a.jpg");  // a new round
  // Saving the new round drops the keys of the old one and keeps that of a.jpg alone.
  EXPECT_EQ(RoundFile().size(), kRoundStateFixedBytes + 8);
}

// Flips the lowest bit, which always alters the byte, and works on a copy, so the shared constant
// is untouched.
Bytes Changed(Bytes bytes, size_t at) {
  bytes.at(at) ^= 0x01;
  return bytes;
}

// The first case is the control: with a and b counted as shown, c.jpg is all that is left. In the
// others the state is dropped without a message and a new round begins with a.jpg, so the chosen
// name tells whether the file was believed.
TEST_F(Rounds, AStateFileThatCannotBeVouchedForStartsANewRoundSilently) {
  // Holds the same two pictures and is well formed, so the folder is the one thing that can rule
  // it out.
  const Bytes otherFolder = RoundStateBytes({ChoosingRound::KeyOf("a.jpg"), ChoosingRound::KeyOf("b.jpg")}, "D:\\Pics\\");
  Bytes longer = kAThenB;
  longer.push_back(0);
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&)> state;
    const char* chosen;
  };
  // Two keys of 8 bytes and 32 fixed bytes make 48. The flipped bytes fall in turn on the magic
  // word at 0, the version at 4, the length at 8, the count at 20, a key at 30 and the checksum at
  // 47, the last byte.
  const Case cases[] = {
      {"the round of a and b", [](MemoryFileSystem& f) { f.AddFile(kRoundFile, kAThenB); }, "c.jpg"},
      {"missing", [](MemoryFileSystem&) {}, "a.jpg"},
      {"empty", [](MemoryFileSystem& f) { f.AddFile(kRoundFile); }, "a.jpg"},
      {"short", [](MemoryFileSystem& f) { f.AddFile(kRoundFile, Bytes(kAThenB.begin(), kAThenB.end() - 8)); }, "a.jpg"},
      {"a byte too many", [&](MemoryFileSystem& f) { f.AddFile(kRoundFile, longer); }, "a.jpg"},
      {"another magic word", [](MemoryFileSystem& f) { f.AddFile(kRoundFile, Changed(kAThenB, 0)); }, "a.jpg"},
      {"another version", [](MemoryFileSystem& f) { f.AddFile(kRoundFile, Changed(kAThenB, 4)); }, "a.jpg"},
      {"another length", [](MemoryFileSystem& f) { f.AddFile(kRoundFile, Changed(kAThenB, 8)); }, "a.jpg"},
      {"another count", [](MemoryFileSystem& f) { f.AddFile(kRoundFile, Changed(kAThenB, 20)); }, "a.jpg"},
      {"a damaged key", [](MemoryFileSystem& f) { f.AddFile(kRoundFile, Changed(kAThenB, 30)); }, "a.jpg"},
      {"a damaged checksum", [](MemoryFileSystem& f) { f.AddFile(kRoundFile, Changed(kAThenB, 47)); }, "a.jpg"},
      {"another folder's round", [&](MemoryFileSystem& f) { f.AddFile(kRoundFile, otherFolder); }, "a.jpg"},
      {"a folder in its place", [](MemoryFileSystem& f) { f.AddFolder(kRoundFile); }, "a.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A machine for each case, so no state file or recorded choice carries over.
    MemoryPlatform fresh;
    SetUpMachine(fresh, Kind::N, kFolder + "Quellar.exe");
    Register(fresh, Kind::N);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) fresh.files.AddFile(kFolder + name, EncodeJpeg({16, 8}));
    // Makes b.jpg the last picture, as the round of a and b would leave it, so a.jpg is free to
    // open a new round.
    RecordChoice(fresh, kFolder + "b.jpg", "day 2");
    c.state(fresh.files);
    StartProgram(fresh);
    EXPECT_TRUE(fresh.shell.messages.empty());
    EXPECT_EQ(fresh.registry.String(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue), kFolder + c.chosen);
  }
}

TEST_F(Rounds, EachUserAndEachProgramFolderKeepARoundOfTheirOwn) {
  EXPECT_NE(RoundStateName("C:\\Pics\\"), RoundStateName("C:\\Pics\\Trips\\"));
  // Written out in full because a name computed differently would no longer find rounds already
  // saved.
  EXPECT_EQ(RoundStateName("C:\\Pics\\"), "QuellarRound-77ea8e5466523ec3.dat");
  for (const char* name : {"a.jpg", "b.jpg"}) Add(name);
  NewDay();
  EXPECT_EQ(RoundFile().size(), kRoundStateFixedBytes + 8);  // below this user's "Local AppData"
}

TEST(RoundsAtScale, AHundredThousandPicturesKeepEightBytesEachAndChooseQuickly) {
  constexpr int kPictures = 100000;
  std::vector<std::string> names;
  for (int i = 0; i < kPictures; ++i) names.push_back("Trips\\" + std::to_string(i) + ".jpg");
  ChoosingRound round;
  // Stops one short, so the last name is the sole picture left and needs no pick.
  for (int i = 0; i + 1 < kPictures; ++i) round.MarkShown(ChoosingRound::KeyOf(names[i]));
  MemoryFileSystem files;
  files.AddFolder("C:\\Local");
  const std::string path = "C:\\Local\\" + RoundStateName(kFolder);
  ASSERT_TRUE(SaveRoundState(files, path, round, names, kFolder));
  ScriptedRandom random;

  const auto start = std::chrono::steady_clock::now();
  ChoosingRound loaded = LoadRoundState(files, path, kFolder);
  const std::string chosen = loaded.Choose(names, kFolder, "", random);
  ASSERT_TRUE(SaveRoundState(files, path, loaded, names, kFolder));
  const double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  EXPECT_EQ(chosen, names.back());
  // Counts all 100000 keys, 800000 bytes, though one fewer was marked above: Choose itself marked
  // the picture it returned.
  EXPECT_EQ(files.Get(path)->bytes.size(), kRoundStateFixedBytes + 8u * kPictures);
  // Printed, not checked, so a slow machine cannot fail the test.
  std::printf("a choice among %d pictures (read, choose, write the round): %.1f ms\n", kPictures, milliseconds);
}

}  // namespace
}  // namespace quellar
