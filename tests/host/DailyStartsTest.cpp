// Whole runs and the starts beside the logon's: the user's own task and the
// desktop menu's entry, made, kept, replaced and removed.
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "TestMachine.h"
#include "app/DesktopMenu.h"
#include "core/TaskXml.h"
#include "registry/Registry.h"

namespace quellar {
namespace {

using namespace quellar::testing;

// The ampersand and the apostrophe are special characters in XML, and the spaces are why the
// expected menu commands put the path in quotes.
const std::string kFolder = "C:\\Tom & Jerry's Pics\\";
const std::string kExe = kFolder + "Quellar.exe";
const std::string kOtherExe = "C:\\Elsewhere\\Quellar.exe";
const std::string kSid = "S-1-5-21-1004336348-1177238915-682003330-1001";
const std::string kTask = "Quellar-" + kSid;
const std::string kMenuKey = "Software\\Classes\\DesktopBackground\\Shell\\Quellar";
const std::string kNextCommandKey = kMenuKey + "\\shell\\01Next\\command";
// GBK bytes, two for each Chinese character. A hex escape runs on through every hex digit after
// it, so the text may end in "!" but could not go straight on with a letter from a to f.
const std::string kInstalled = "\xB0\xB2\xD7\xB0\xB3\xC9\xB9\xA6!";    // 安装成功!
const std::string kUninstalled = "\xD0\xB6\xD4\xD8\xB3\xC9\xB9\xA6!";  // 卸载成功!

// An N machine with Windows 10 and two pictures beside the program, not yet installed.
std::unique_ptr<MemoryPlatform> Windows10() {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, Kind::N, kExe);
  m->version.number = {10, 0};
  m->files.AddFile(kFolder + "a.jpg", EncodeJpeg({40, 30}));
  m->files.AddFile(kFolder + "b.jpg", EncodeJpeg({40, 30}));
  return m;
}

// The menu entry's values and its first command's, "-" for a missing one.
std::vector<std::string> MenuEntry(const MemoryPlatform& m) {
  // "-" keeps a missing value apart from an empty one, which matters for SubCommands: it is
  // expected to exist and be empty. The empty name in the last line reads the key's default value.
  return {m.registry.String(kHkcu, kMenuKey, "MUIVerb").value_or("-"),
          m.registry.String(kHkcu, kMenuKey, "Icon").value_or("-"),
          m.registry.String(kHkcu, kMenuKey, "Position").value_or("-"),
          m.registry.String(kHkcu, kMenuKey, "SubCommands").value_or("-"),
          m.registry.String(kHkcu, kNextCommandKey, "").value_or("-")};
}

std::vector<std::string> MenuEntryFor(const std::string& exe) {
  return {"\xC3\xBF\xC8\xD5\xB1\xDA\xD6\xBD",  // 每日壁纸
          "\"" + exe + "\",0", "Bottom", "", "\"" + exe + "\" /next"};
}

// Both task and menu texts depend on the program's path, so a copy in another folder gives
// different ones.
std::string TaskFor(const std::string& exe) { return DailyTaskXml({kSid, exe, "/daily"}); }

TEST(DailyStarts, TheInstallMakesTheTaskAndTheMenuEntryAndALaterRunWritesNothing) {
  auto m = Windows10();
  StartProgram(*m);
  EXPECT_EQ(MessageTexts(*m), std::vector<std::string>{kInstalled});
  EXPECT_EQ(m->tasks.tasks, (std::map<std::string, std::string>{{kTask, TaskFor(kExe)}}));
  EXPECT_EQ(MenuEntry(*m), MenuEntryFor(kExe));

  m->tasks.registered.clear();
  m->registry.mutations.clear();
  // On a new day the run has a picture to choose and record, so registry writes are expected; the
  // loop below rejects just those under the menu's key. It searches in lower case because the log
  // writes key paths that way.
  m->clock.today = "2026-12-17";
  m->random.picks = {1};
  StartProgram(*m);
  EXPECT_TRUE(m->tasks.registered.empty());
  for (const std::string& mutation : m->registry.mutations) {
    EXPECT_EQ(mutation.find("desktopbackground"), std::string::npos) << mutation;
  }
}

TEST(DailyStarts, ACopyElsewhereIsReplacedAndPartsThatDifferAreWritten) {
  auto m = Windows10();
  Register(*m, Kind::N);
  m->tasks.tasks[kTask] = TaskFor(kOtherExe);
  // Only the icon and the commands name the other copy.
  TRegistry registry(m->registry);
  KeepDesktopMenu(registry, DesktopMenuCommands(false, false, false), kOtherExe);
  // Drops the writes that set up the other copy's entry, so that the list below holds the run's
  // own.
  m->registry.mutations.clear();
  StartProgram(*m);
  EXPECT_EQ(m->tasks.tasks.at(kTask), TaskFor(kExe));
  EXPECT_EQ(MenuEntry(*m), MenuEntryFor(kExe));
  // A logged write is "set ", the key in lower case, a backslash and the value's name as written.
  // A default value has no name, so the write to the first command's key leaves
  // "shell\01next\command\" once this prefix is cut off.
  const std::string menu = "set hkcu\\software\\classes\\desktopbackground\\shell\\quellar\\";
  std::vector<std::string> menuWrites;
  for (const std::string& mutation : m->registry.mutations) {
    if (mutation.rfind(menu, 0) == 0) menuWrites.push_back(mutation.substr(menu.size()));
  }
  // The order counts as well as the content. MUIVerb, Position and SubCommands are the same for
  // both copies, so a write to one of them would fail here.
  EXPECT_EQ(menuWrites, (std::vector<std::string>{"Icon", "shell\\01next\\command\\", "shell\\02previous\\command\\",
                                                  "shell\\03never\\command\\", "shell\\04show\\command\\",
                                                  "shell\\05pause\\command\\", "shell\\06hourly\\command\\",
                                                  "shell\\07lockscreen\\command\\"}));
}

TEST(DailyStarts, ARefusingTaskSchedulerChangesNothingElse) {
  auto refusing = Windows10();
  refusing->tasks.refuses = true;
  auto working = Windows10();
  StartProgram(*refusing);
  StartProgram(*working);
  EXPECT_TRUE(refusing->tasks.tasks.empty());
  // The whole registry is compared, menu entry included, so a refused task must not stop the steps
  // that follow it.
  EXPECT_EQ(refusing->registry.Dump(), working->registry.Dump());
  EXPECT_EQ(refusing->journal.events, working->journal.events);
  EXPECT_EQ(refusing->files.Get(kConvertedPicture)->bytes, working->files.Get(kConvertedPicture)->bytes);
}

TEST(DailyStarts, TheRemovalDeletesTaskAndMenuEntryEvenWhereEitherStays) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "both refused" : "both deleted");
    auto m = Windows10();
    StartProgram(*m);
    // With no picture left beside the program, the next start removes the installation instead of
    // choosing.
    m->files.Delete(kFolder + "a.jpg");
    m->files.Delete(kFolder + "b.jpg");
    m->shell.messages.clear();
    m->tasks.refuses = refused;
    // The number of changes already logged is the index of the next one, so the removal's first
    // registry change is refused. The menu key is expected to stay, so its deletion has to come
    // first; the autostart value must still go.
    if (refused) m->registry.refusedMutation = static_cast<int>(m->registry.mutations.size());
    StartProgram(*m);
    EXPECT_EQ(MessageTexts(*m), std::vector<std::string>{kUninstalled});
    EXPECT_FALSE(m->registry.String(kHklm, layout::kRunKey, layout::kAutostartValue).has_value());
    EXPECT_EQ(m->tasks.tasks.empty(), !refused);
    EXPECT_EQ(m->registry.KeyExists(kHkcu, kMenuKey), refused);
    EXPECT_FALSE(m->registry.String(kHkcu, layout::kGeneralKey, layout::kLastScreensValue).has_value());
  }
}

// Today's behaviour exactly: the arguments too change nothing there.
TEST(DailyStarts, VMachinesAndWindowsBefore7HaveNeither) {
  struct Case {
    const char* name;
    Kind kind;
    VersionNumber version;
  };
  // Windows 7 is version 6.1, so Vista's 6.0 tests the last version below the limit.
  for (const Case& c : {Case{"V", Kind::V, {4, 90}}, Case{"Vista", Kind::N, {6, 0}}, Case{"XP", Kind::N, {5, 1}}}) {
    for (const char* argument : {"/daily", "/next"}) {
      SCOPED_TRACE(std::string(c.name) + " " + argument);
      auto plain = std::make_unique<MemoryPlatform>();
      auto started = std::make_unique<MemoryPlatform>();
      for (MemoryPlatform* m : {plain.get(), started.get()}) {
        SetUpMachine(*m, c.kind, kExe);
        m->version.number = c.version;
        Register(*m, c.kind);
        m->files.AddFile(kFolder + "a.jpg", EncodeJpeg({40, 30}));
        m->files.AddFile(kFolder + "b.jpg", EncodeJpeg({40, 30}));
        // With a.jpg recorded for today, a "/next" that was obeyed would move on to b.jpg and show
        // in the registry comparison.
        RecordChoice(*m, kFolder + "a.jpg", m->clock.today);
      }
      StartProgram(*plain);
      StartProgram(*started, argument);
      EXPECT_TRUE(started->tasks.tasks.empty());
      EXPECT_FALSE(started->registry.KeyExists(kHkcu, kMenuKey));
      EXPECT_EQ(started->registry.Dump(), plain->registry.Dump());
      EXPECT_EQ(started->journal.events, plain->journal.events);
      // A "/daily" start that ended early could leave the same registry as the plain run;
      // comparing file operations would still tell them apart.
      EXPECT_EQ(started->files.operations, plain->files.operations);
    }
  }
}

}  // namespace
}  // namespace quellar
