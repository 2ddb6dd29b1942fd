// What the user controls from outside a run: the Installed apps entry and its
// "/uninstall", the list of pictures never shown again ("/never") and the
// picture's folder ("/show").
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "PngFixtures.h"
#include "TestMachine.h"
#include "wallpaper/LeftOutList.h"

namespace quellar {
namespace {

using namespace quellar::testing;

// The trailing backslash matters: names are appended directly, and the length is what LineOf cuts
// off to get a relative name.
const std::string kFolder = "C:\\Pictures\\";
const std::string kExe = kFolder + "Quellar.exe";
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quellar";
const std::string kInstalled = "\xB0\xB2\xD7\xB0\xB3\xC9\xB9\xA6!";    // 安装成功!
const std::string kUninstalled = "\xD0\xB6\xD4\xD8\xB3\xC9\xB9\xA6!";  // 卸载成功!
// Relative to kFolder and in the same GBK bytes as the messages above. The list holds this name in
// UTF-8 instead, so LineOf has to translate it.
const std::string kSea = "2019\\\xBA\xA3\xB1\xDF\\sea.png";            // 2019\海边\sea.png
const std::string kList = kLocalAppData + "\\" + LeftOutListName(kFolder);

// Each picture's line in the list, as UTF-8 bytes.
std::string LineOf(const std::string& path) {
  // The path must lie below kFolder. The "-" that Recorded returns for a missing value is shorter
  // than the prefix, so substr would throw std::out_of_range.
  const std::string name = path.substr(kFolder.size());
  // Only kSea needs translating. The other names are plain ASCII, whose bytes are the same in GBK
  // and UTF-8.
  return (name == kSea ? std::string("2019\\\xE6\xB5\xB7\xE8\xBE\xB9\\sea.png") : name) + "\r\n";
}

// A Windows 10 machine with three flat pictures, one in a folder of a Chinese name.
std::unique_ptr<MemoryPlatform> Windows10() {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, Kind::N, kExe);
  m->version.number = {10, 0};
  m->screen.size = {64, 48};
  // The size is what the EstimatedSize check depends on: 3000 / 1024 is about 2.93, so 3 is
  // expected there. Change both together.
  m->files.Lookup(kExe)->bytes.assign(3000, 'x');
  m->files.AddFile(kFolder + "red.png", FlatPng(80, 60, 200, 0, 0));
  m->files.AddFile(kFolder + "blue.png", FlatPng(80, 60, 0, 0, 200));
  m->files.AddFolder(kFolder + "2019");
  m->files.AddFile(kFolder + kSea, FlatPng(80, 60, 0, 200, 0));
  return m;
}

// A missing value reads as "-", which equals no picture path, so a comparison with a real path
// fails instead of dereferencing an empty optional.
std::string Recorded(const MemoryPlatform& m, const std::string& value = layout::kLastWallpaperValue) {
  return m.registry.String(kHkcu, layout::kGeneralKey, value).value_or("-");
}

// The tests look these up under HKCU even when the autostart and uninstall entries are under HKLM.
const char* kMenuKeys[] = {"Software\\Classes\\DesktopBackground\\Shell\\Quellar",
                           "Software\\Classes\\DesktopBackground\\Shell\\QuellarNever",
                           "Software\\Classes\\DesktopBackground\\Shell\\QuellarShow",
                           "Software\\Classes\\DesktopBackground\\Shell\\QuellarLockScreen"};

TEST(InstalledApps, TheEntryIsUnderTheAutostartEntrysRootAndNoOther) {
  const struct {
    const char* name;
    std::function<void(MemoryPlatform&)> setUp;
    RegistryRoot root;
  } cases[] = {
      {"an administrator's install", [](MemoryPlatform&) {}, kHklm},
      {"a standard user's own", [](MemoryPlatform& m) { m.registry.DenyFullAccess(kHklm, layout::kRunKey); },
       kHkcu},
      {"an administrator's install taking over a user's own",
       [](MemoryPlatform& m) {
         // Leaves a user's own registration, autostart value and uninstall entry under HKCU before
         // the first run. The run must then both write the HKLM entry and remove the HKCU one,
         // since the check below wants no key at all under the other root.
         Register(m, Kind::N);
         m.registry.SetString(kHkcu, layout::kRunKey, layout::kAutostartValue, "\"" + kExe + "\"");
         m.registry.SetString(kHkcu, kUninstallKey, "DisplayName", "old");
       },
       kHklm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Windows10();
    c.setUp(*m);
    StartProgram(*m);
    const RegistryRoot other = c.root == kHklm ? kHkcu : kHklm;
    EXPECT_FALSE(m->registry.KeyExists(other, kUninstallKey));
    EXPECT_EQ(m->registry.String(c.root, kUninstallKey, "DisplayName"),
              "Quellar \xC3\xBF\xC8\xD5\xB1\xDA\xD6\xBD");  // Quellar 每日壁纸
    EXPECT_EQ(m->registry.String(c.root, kUninstallKey, "DisplayIcon"), "\"" + kExe + "\",0");
    EXPECT_EQ(m->registry.String(c.root, kUninstallKey, "DisplayVersion"), QUELLAR_TEST_VERSION);
    EXPECT_EQ(m->registry.String(c.root, kUninstallKey, "Publisher"), "Quellar");
    EXPECT_EQ(m->registry.String(c.root, kUninstallKey, "InstallLocation"), "C:\\Pictures");
    EXPECT_EQ(m->registry.String(c.root, kUninstallKey, "UninstallString"), "\"" + kExe + "\" /uninstall");
    for (const auto& [name, value] : {std::pair<const char*, uint8_t>{"NoModify", 1}, {"NoRepair", 1},
                                      {"EstimatedSize", 3}}) {  // 3000 bytes: 3 KiB, rounded up
      const std::optional<RegistryValue> stored = m->registry.Value(c.root, kUninstallKey, name);
      // ASSERT rather than EXPECT, because the next lines dereference the optional.
      ASSERT_TRUE(stored.has_value()) << name;
      EXPECT_EQ(stored->type, kRegDword) << name;
      // A DWORD is stored little-endian, so 3 is the bytes 3, 0, 0, 0.
      EXPECT_EQ(stored->data, (Bytes{value, 0, 0, 0})) << name;
    }
    // A later run finds it as it should be and writes nothing there.
    m->registry.mutations.clear();
    StartProgram(*m);
    for (const std::string& mutation : m->registry.mutations) {
      EXPECT_EQ(mutation.find("uninstall"), std::string::npos) << mutation;
    }
  }
}

TEST(InstalledApps, AProgramAtADrivesRootIsInstalledThere) {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, Kind::N, "D:\\Quellar.exe");
  m->version.number = {10, 0};
  m->files.AddFile("D:\\red.png", FlatPng(80, 60, 200, 0, 0));
  StartProgram(*m);
  // The root keeps its backslash, while C:\Pictures above is written without one: "D:" alone would
  // mean the current directory of that drive, not its root.
  EXPECT_EQ(m->registry.String(kHklm, kUninstallKey, "InstallLocation"), "D:\\");
  EXPECT_EQ(m->registry.String(kHklm, kUninstallKey, "UninstallString"), "\"D:\\Quellar.exe\" /uninstall");
}

TEST(InstalledApps, UninstallRemovesEverythingButThePicturesAndTheWallpaper) {
  auto m = Windows10();
  StartProgram(*m);
  // The "/never" run is here to create the list file, so that the uninstall has one to delete. The
  // ASSERT below makes sure of it; otherwise the later check for leftover files would prove less.
  m->clock.today = "2026-12-17";
  m->screen.cursor = Point{5, 5};
  StartProgram(*m, "/never");
  ASSERT_TRUE(m->files.Exists(kList));
  // A copy of the bytes, taken before the uninstall, so that the comparison afterwards shows the
  // converted picture was neither deleted nor rewritten.
  const Bytes wallpaper = m->files.Get(kConvertedPicture)->bytes;
  const size_t shown = m->desktop.wallpapers.size();
  m->shell.messages.clear();

  StartProgram(*m, "/uninstall");
  EXPECT_EQ(MessageTexts(*m), std::vector<std::string>{kUninstalled});
  EXPECT_FALSE(m->registry.Value(kHklm, layout::kRunKey, layout::kAutostartValue).has_value());
  EXPECT_FALSE(m->registry.KeyExists(kHklm, kUninstallKey));
  for (const char* key : kMenuKeys) EXPECT_FALSE(m->registry.KeyExists(kHkcu, key)) << key;
  EXPECT_TRUE(m->tasks.tasks.empty());
  for (const std::string& name : m->files.FilesIn(kLocalAppData + "\\")) {
    // rfind with position 0 can match only at the start, so this tests for a prefix. It covers the
    // list as well as other files whose names begin that way.
    EXPECT_EQ(name.rfind("Quellar", 0), std::string::npos) << name;
  }
  for (const char* picture : {"red.png", "blue.png"}) EXPECT_TRUE(m->files.Exists(kFolder + picture));
  EXPECT_TRUE(m->files.Exists(kFolder + kSea));
  EXPECT_EQ(m->files.Get(kConvertedPicture)->bytes, wallpaper);
  // An unchanged count means that the uninstall run set no wallpaper of its own.
  EXPECT_EQ(m->desktop.wallpapers.size(), shown);

  // The same copy started again installs itself again.
  m->shell.messages.clear();
  StartProgram(*m);
  EXPECT_EQ(MessageTexts(*m), std::vector<std::string>{kInstalled});
  EXPECT_TRUE(m->registry.KeyExists(kHklm, kUninstallKey));
}

TEST(InstalledApps, AStandardUserUnderAnAdministratorsEntryIsToldWhatWasNotDone) {
  auto m = Windows10();
  StartProgram(*m);  // the administrator's install
  // Denied only after the first run, so the HKLM entries exist but the second run can no longer
  // change them.
  m->registry.DenyFullAccess(kHklm, layout::kRunKey);
  m->shell.messages.clear();
  // Clears what the first run left behind, so that the checks below see only the "/uninstall" run.
  m->shell.quitPosted = false;
  m->desktop.wallpapers.clear();
  StartProgram(*m, "/uninstall");
  ExpectErrorBoxThenMainWindow(*m, "Failed to delete 'Quellar'");
  // Both entries stay together: the autostart value could not be deleted, so the uninstall entry
  // must remain for someone with the rights to use.
  EXPECT_TRUE(m->registry.Value(kHklm, layout::kRunKey, layout::kAutostartValue).has_value());
  EXPECT_TRUE(m->registry.KeyExists(kHklm, kUninstallKey));
}

// Runs "/never" with the pointer at `cursor`; returns the list's bytes after it.
Bytes NeverAt(MemoryPlatform& m, std::optional<Point> cursor) {
  // The pointer stays where it is put here for later runs on the same machine, until a test sets
  // it again.
  m.screen.cursor = cursor;
  StartProgram(m, "/never");
  const MemoryFileSystem::File* list = m.files.Get(kList);
  // A missing list and an empty one both come back as empty bytes. Tests that care about the
  // difference ask Exists instead.
  return list ? list->bytes : Bytes{};
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(LeftOut, NeverListsThePictureOfTheMonitorUnderThePointerAndGivesThatMonitorAnother) {
  const struct {
    const char* name;
    std::optional<Point> cursor;
    size_t monitor;  // whose picture is left out: 0 the primary, 1 the one on the left
  } cases[] = {
      {"on the primary", Point{10, 10}, 0},
      {"on the monitor on the left", Point{-20, 30}, 1},
      {"on neither", Point{500, 500}, 0},
      {"not known", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Windows10();
    // The second monitor starts at x = -30 and is 30 wide, so it ends where the primary begins.
    // The pointer at (-20, 30) is therefore on it, and (500, 500) is on neither.
    m->screen.monitors = {{0, 0, 64, 48, true}, {-30, 4, 30, 40, false}};
    m->random.picks = {0, 1, 0, 1, 2, 0};
    StartProgram(*m);
    const std::string primary = Recorded(*m), other = Recorded(*m, "LastWallpaper2");
    // With the pointer on neither monitor or unknown, the primary's picture is the one expected to
    // be left out.
    const std::string left = c.monitor == 0 ? primary : other;
    m->shell.messages.clear();
    m->random.picks = {0, 1, 2, 0, 1, 2};
    const Bytes list = NeverAt(*m, c.cursor);
    EXPECT_TRUE(m->shell.messages.empty());
    // The file did not exist before, so it starts with the byte-order mark, followed by exactly
    // one line.
    EXPECT_EQ(list, Text("\xEF\xBB\xBF" + LineOf(left)));
    // That monitor shows another picture at once: the primary's as "/next" gives it, the other's alone.
    if (c.monitor == 0) {
      EXPECT_NE(Recorded(*m), primary);
    } else {
      EXPECT_EQ(Recorded(*m), primary);
      EXPECT_NE(Recorded(*m, "LastWallpaper2"), other);
    }
    EXPECT_NE(Recorded(*m), left);
    EXPECT_NE(Recorded(*m, "LastWallpaper2"), left);
    // One wallpaper from the first run and one from "/never": the desktop is set once for the
    // change, whichever monitor it concerns.
    EXPECT_EQ(m->desktop.wallpapers.size(), 2u);
  }
}

TEST(LeftOut, TheListIsNotepadTextThatEveryChoiceFollows) {
  auto m = Windows10();
  // Each "/never" adds a line, in UTF-8 with CRLF, after a byte-order mark.
  StartProgram(*m);
  const std::string first = Recorded(*m);
  NeverAt(*m, Point{1, 1});
  const std::string second = Recorded(*m);
  const Bytes list = NeverAt(*m, Point{1, 1});
  // Lines stand in the order they were added, and the second "/never" appends without writing
  // another byte-order mark.
  EXPECT_EQ(list, Text("\xEF\xBB\xBF" + LineOf(first) + LineOf(second)));
  std::vector<std::string> all = {kFolder + "red.png", kFolder + "blue.png", kFolder + kSea};
  // The search cannot come back empty: there are three pictures and at most two are excluded, so
  // the result can be dereferenced.
  const std::string third = *std::find_if(all.begin(), all.end(), [&](const std::string& p) { return p != first && p != second; });
  // One picture is left in: every new day shows it, and the small window lists it alone.
  for (const char* day : {"2026-12-17", "2026-12-18", "2026-12-19"}) {
    m->clock.today = day;
    StartProgram(*m);
    EXPECT_EQ(Recorded(*m), third) << day;
  }
  const Bytes good = m->files.Get(third)->bytes;
  // With the only remaining picture unreadable, the run has nothing to show and opens the window.
  // Its list would also name the other two if leaving out were applied only to the choice and not
  // to the window.
  m->files.Lookup(third)->bytes = {'b', 'a', 'd'};
  m->clock.today = "2026-12-20";
  StartProgram(*m);
  EXPECT_EQ(m->shell.listItems, std::vector<std::string>{third.substr(kFolder.size())});

  // Deleting a line in Notepad brings that picture back at the next choice.
  m->files.Lookup(third)->bytes = good;
  // Only the first picture is still listed, so the second must turn up again over the next four
  // days while the first must not.
  m->files.Lookup(kList)->bytes = Text("\xEF\xBB\xBF" + LineOf(first));
  m->random.picks = {0, 1, 0, 1};
  std::set<std::string> seen;
  for (const char* day : {"2026-12-21", "2026-12-22", "2026-12-23", "2026-12-24"}) {
    m->clock.today = day;
    StartProgram(*m);
    seen.insert(Recorded(*m));
  }
  EXPECT_EQ(seen, (std::set<std::string>{second, third}));
}

TEST(LeftOut, AnOverfullListOrOneOfEveryPictureLeavesNothingOut) {
  const struct {
    const char* name;
    Bytes list;
  } cases[] = {
      {"every picture", Text("red.png\r\nblue.png\r\n2019\\\xE6\xB5\xB7\xE8\xBE\xB9\\sea.png\r\n")},
      {"past the bytes read: only lines naming no picture before it",
       [] {
         // Filler of exactly the byte limit, in lines of 99 x's and a newline, so the real names
         // in the tail begin just past what is read.
         Bytes big(kMaxLeftOutBytes, 'x');
         for (size_t i = 99; i < big.size(); i += 100) big[i] = '\n';
         const Bytes tail = Text("\r\nred.png\r\nblue.png\r\n");
         big.insert(big.end(), tail.begin(), tail.end());
         return big;
       }()},
      {"past the lines read", [] {
         Bytes many;
         // Two-byte lines fill the line limit while keeping the size small, so here it is the line
         // count that puts red.png and blue.png out of reach.
         for (size_t i = 0; i < kMaxLeftOutLines; ++i) many.insert(many.end(), {'x', '\n'});
         const Bytes tail = Text("red.png\nblue.png\n");
         many.insert(many.end(), tail.begin(), tail.end());
         return many;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Windows10();
    m->files.AddFile(kList, c.list);
    std::set<std::string> seen;
    for (int pick = 0; pick < 3; ++pick) {
      m->clock.today = "2026-12-2" + std::to_string(pick);
      // Three days with picks 0, 1 and 2 must show three different pictures. If the tail's names
      // counted, only the sea picture would remain and the set would hold one.
      m->random.picks = {pick};
      StartProgram(*m);
      seen.insert(Recorded(*m));
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(m->files.Get(kList)->bytes, c.list);  // kept as it was
  }
}

TEST(LeftOut, ALineNamingNoPictureIsKeptAndTheListGoesWithTheProgram) {
  auto m = Windows10();
  m->files.AddFile(kList, Text("E:\\gone\\a.png\r\nold.png"));  // the last line without its CRLF
  StartProgram(*m);
  const std::string shown = Recorded(*m);
  NeverAt(*m, Point{1, 1});
  // The missing line end is added before the new line; without it "old.png" and the new name would
  // run together into one. No byte-order mark is put into a list that had none.
  EXPECT_EQ(m->files.Get(kList)->bytes,
            Text("E:\\gone\\a.png\r\nold.png\r\n" + LineOf(shown)));
  // With no picture left in the folder, the next ordinary start deletes the list, even though it
  // still has lines.
  m->files.Delete(kFolder + "red.png");
  m->files.Delete(kFolder + "blue.png");
  m->files.Delete(kFolder + kSea);
  StartProgram(*m);
  EXPECT_FALSE(m->files.Exists(kList));
}

TEST(LeftOut, AListThatCannotBeReadIsKeptAndThePictureStillGetsAnother) {
  auto m = Windows10();
  StartProgram(*m);
  const std::string shown = Recorded(*m);
  m->files.AddFile(kList, Text("\xEF\xBB\xBFold.png\r\n"));
  // Five bytes are the byte-order mark and "ol". A run that rewrote the list from what it had read
  // would lose the rest, so the bytes must be unchanged afterwards.
  m->files.Lookup(kList)->readableBytes = 5;  // an I/O error after the first bytes
  m->shell.messages.clear();
  NeverAt(*m, Point{1, 1});
  EXPECT_TRUE(m->shell.messages.empty());
  EXPECT_NE(Recorded(*m), shown);
  EXPECT_EQ(m->files.Get(kList)->bytes, Text("\xEF\xBB\xBFold.png\r\n"));
}

// The record may name any file; only one below the program's folder is its picture.
TEST(UserControls, ARecordNamingAFileOutsideTheFolderIsNoPictureOfIt) {
  // The first record is shorter than the folder's path. The last shares "C:\Pictures" with it but
  // not the backslash, so a prefix test without the separator would wrongly accept it.
  for (const std::string& record : {std::string("C:\\Pic"), std::string("C:\\Other\\red.png"),
                                    std::string("C:\\PicturesOld\\red.png")}) {
    SCOPED_TRACE(record);
    auto m = Windows10();
    StartProgram(*m);
    // Both files exist and are valid pictures, so they are turned down for where they are and not
    // for being missing.
    m->files.AddFile("C:\\Other\\red.png", FlatPng(80, 60, 1, 2, 3));
    m->files.AddFile("C:\\PicturesOld\\red.png", FlatPng(80, 60, 1, 2, 3));
    m->registry.SetString(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue, record);
    m->shell.messages.clear();
    m->screen.cursor = Point{1, 1};
    m->journal.events.clear();
    StartProgram(*m, "/show");
    EXPECT_EQ(m->journal.events, std::vector<std::string>{"explorer open " + kFolder});
    NeverAt(*m, Point{1, 1});
    EXPECT_TRUE(m->shell.messages.empty());
    EXPECT_FALSE(m->files.Exists(kList));
    EXPECT_EQ(Recorded(*m).rfind(kFolder, 0), 0u);  // a picture of the folder all the same
  }
}

TEST(ShowFolder, OpensThePictureOfTheMonitorUnderThePointerAndWritesNothing) {
  auto m = Windows10();
  m->screen.monitors = {{0, 0, 64, 48, true}, {-30, 4, 30, 40, false}};
  m->random.picks = {0, 1};
  StartProgram(*m);
  const std::string primary = Recorded(*m), other = Recorded(*m, "LastWallpaper2");
  const struct {
    const char* name;
    Point cursor;
    std::string event;
  } cases[] = {
      {"the primary", {10, 10}, "explorer select " + primary},
      {"the monitor on the left", {-20, 30}, "explorer select " + other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m->journal.events.clear();
    m->registry.mutations.clear();
    m->files.operations.clear();
    m->runLock.waits.clear();
    // The lock is held throughout, so a "/show" that tried to take it would leave an entry in
    // waits.
    m->runLock.heldByAHungRun = true;  // it does not wait for another run
    m->screen.cursor = c.cursor;
    StartProgram(*m, "/show");
    EXPECT_EQ(m->journal.events, std::vector<std::string>{c.event});
    EXPECT_TRUE(m->registry.mutations.empty());
    EXPECT_TRUE(m->runLock.waits.empty());
    for (const std::string& op : m->files.operations) EXPECT_EQ(op.rfind("open ", 0), std::string::npos) << op;
  }
  // The picture is gone: its folder is the program's.
  m->files.Delete(primary);
  m->journal.events.clear();
  m->screen.cursor = Point{10, 10};
  StartProgram(*m, "/show");
  EXPECT_EQ(m->journal.events, std::vector<std::string>{"explorer open " + kFolder});
}

}  // namespace
}  // namespace quellar
