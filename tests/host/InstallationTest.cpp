// What an install holds on Windows, kept by a run with pictures, removed by a
// run without (or Installed apps' removal) and withdrawn where a folder others
// can change would start it for every user; and the starts an uninstall
// elsewhere leaves behind.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "PictureFixtures.h"
#include "TestMachine.h"
#include "app/Texts.h"
#include "core/TaskXml.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Photos\\2019\\";
const std::string kExe = kFolder + "Quellar.exe";
const std::string kOtherExe = "C:\\Elsewhere\\Quellar.exe";
const std::string kSid = "S-1-5-21-1004336348-1177238915-682003330-1001";
const std::string kShell = "Software\\Classes\\DesktopBackground\\Shell\\";
// The menu's entry and its lock screen switch, and earlier versions' entries.
const char* const kMenuEntries[] = {"Quellar", "Quellar\\shell\\07LockScreen", "QuellarNever", "QuellarShow",
                                    "QuellarLockScreen"};

using Places = std::set<std::string>;

// Every place of the program's that the machine holds now.
Places PlacesOf(const MemoryPlatform& m) {
  Places places;
  const struct {
    RegistryRoot root;
    const char* key;
    const char* place;
  } entries[] = {
      {kHklm, layout::kRunKey, "autostart: the machine's"},
      {kHkcu, layout::kRunKey, "autostart: the user's own"},
      {kHklm, layout::kRunServicesKey, "autostart: RunServices"},
  };
  for (const auto& entry : entries) {
    if (m.registry.Value(entry.root, entry.key, layout::kAutostartValue)) places.insert(entry.place);
  }
  if (m.registry.Value(kHklm, layout::kInstallerKey, layout::kInstalledByValue)) {
    places.insert("autostart: the machine's, its maker");
  }
  if (!m.tasks.tasks.empty()) places.insert("task");
  for (const char* entry : kMenuEntries) {
    if (m.registry.KeyExists(kHkcu, kShell + entry)) places.insert(std::string("menu: ") + entry);
  }
  if (m.registry.KeyExists(kHklm, layout::kUninstallKey)) places.insert("Installed apps: the machine's");
  if (m.registry.KeyExists(kHkcu, layout::kUninstallKey)) places.insert("Installed apps: the user's own");
  if (m.registry.Value(kHkcu, layout::kGeneralKey, layout::kLockScreenValue)) places.insert("lock screen: on");
  for (const char* record : {"LastWallpaper", "LastDate", "LastScreens", "LastWallpaper2"}) {
    if (m.registry.Value(kHkcu, layout::kGeneralKey, record)) places.insert("records");
  }
  for (const std::string& name : m.files.FilesIn(kLocalAppData + "\\")) {
    if (name.rfind("QuellarRound-", 0) == 0) places.insert("round");
    if (name.rfind("QuellarLeftOut-", 0) == 0) places.insert("left-out list");
    if (name.rfind("QuellarLockScreen-", 0) == 0) places.insert("lock screen: picture");
  }
  return places;
}

// Gives each caller a new machine with the program and three pictures in the same folder. Nothing
// has run yet, so the machine holds no place of the program's until StartProgram is called.
std::unique_ptr<MemoryPlatform> MachineWith(Kind kind, VersionNumber version) {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, kind, kExe);
  m->version.number = version;
  m->process.userSid = kSid;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) m->files.AddFile(kFolder + name, EncodeJpeg({40, 30}));
  m->random.picks = {0, 1, 2, 0, 1, 2, 0, 1, 2};
  return m;
}

// The install, a logon on the next day, and each of the menu's commands that leaves something behind.
void InstallFully(MemoryPlatform& m) {
  StartProgram(m);
  // The date has to move on between the two plain runs, or the second would be a repeat on the
  // same day instead of the next day's logon.
  m.clock.today = "2026-12-19";
  StartProgram(m);
  StartProgram(m, "/never");
  StartProgram(m, "/lockscreen");
  // Messages shown on the way are dropped, so what a test finds afterwards comes from its own
  // later runs.
  m.shell.messages.clear();
}

// What an administrator's folder looks like once Users may change it.
void OpenTheFolderToEveryone(MemoryPlatform& m) {
  SecurityInfo open;
  open.readable = true;
  open.ownerSid = "S-1-5-32-544";
  open.allowed = {{"S-1-5-18", kGenericAll, false}, {"S-1-5-32-544", kGenericAll, false},
                  {"S-1-5-11", 0x1301BF, false}};  // Authenticated Users: Modify
  m.security.Set(kFolder.substr(0, kFolder.size() - 1), open);
}

TEST(Installation, KeptRemovedAndWithdrawnAsAWholeOnEachMachine) {
  const Places windows7 = {"autostart: the machine's", "autostart: the machine's, its maker", "task", "menu: Quellar",
                           "Installed apps: the machine's", "records", "round", "left-out list"};
  Places windows10 = windows7;
  windows10.insert({"menu: Quellar\\shell\\07LockScreen", "lock screen: on", "lock screen: picture"});
  Places standardUser = windows10;
  standardUser.erase("autostart: the machine's");
  standardUser.erase("autostart: the machine's, its maker");
  standardUser.erase("Installed apps: the machine's");
  standardUser.insert({"autostart: the user's own", "Installed apps: the user's own"});
  const Places userData = {"records", "round", "left-out list", "lock screen: on", "lock screen: picture"};
  const struct {
    const char* name;
    Kind kind;
    VersionNumber version;
    bool standardUser;
    Places kept;
    // What a run finds and leaves after the folder was opened to others; nullopt where it keeps no access lists.
    std::optional<Places> afterRefusal;
  } cases[] = {
      {"Windows Me", Kind::V, {4, 90}, false, {"autostart: RunServices", "records"}, std::nullopt},
      {"Windows XP", Kind::N, {5, 1}, false, {"autostart: the machine's", "autostart: the machine's, its maker", "records", "round"},
       Places{"records", "round"}},
      {"Windows 7", Kind::N, {6, 1}, false, windows7, Places{"records", "round", "left-out list"}},
      {"Windows 10", Kind::N, {10, 0}, false, windows10, userData},
      // A user's own install runs only as that user: nothing to withdraw.
      {"Windows 10, a standard user", Kind::N, {10, 0}, true, standardUser, standardUser},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = MachineWith(c.kind, c.version);
    if (c.standardUser) m->registry.DenyFullAccess(kHklm, layout::kRunKey);
    InstallFully(*m);
    EXPECT_EQ(PlacesOf(*m), c.kept);

    // Removal takes every place, whichever way it is asked for.
    if (c.kind == Kind::N && c.version.major >= 6) {
      StartProgram(*m, "/uninstall");
    } else {
      for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) m->files.Delete(kFolder + name);
      StartProgram(*m);
    }
    EXPECT_EQ(PlacesOf(*m), Places{});
    EXPECT_FALSE(m->shell.windowShown);

    if (!c.afterRefusal) continue;
    auto w = MachineWith(c.kind, c.version);
    if (c.standardUser) w->registry.DenyFullAccess(kHklm, layout::kRunKey);
    InstallFully(*w);
    OpenTheFolderToEveryone(*w);
    w->desktop.wallpapers.clear();
    StartProgram(*w);
    EXPECT_EQ(PlacesOf(*w), *c.afterRefusal);
    EXPECT_EQ(MessageTexts(*w), c.standardUser ? std::vector<std::string>{} : std::vector<std::string>{texts::kFolderOthersCanChange});
    EXPECT_EQ(w->desktop.wallpapers.empty(), !c.standardUser);
  }
}

TEST(Installation, AStartLeftBehindByAnUninstallElsewhereInstallsNothingAndTakesItsOwnStartsAway) {
  for (const char* argument : {"/daily", "/next", "/previous", "/never", "/show", "/pause", "/hourly", "/lockscreen"}) {
    SCOPED_TRACE(argument);
    auto m = MachineWith(Kind::N, {10, 0});
    InstallFully(*m);
    // An administrator's uninstall from another account takes what is machine-wide alone.
    m->registry.DeleteKey(kHklm, layout::kUninstallKey);
    m->registry.DeleteKey(kHklm, layout::kRunKey);
    m->registry.CreateKey(kHklm, layout::kRunKey);
    // Another copy's entry is not this copy's to take.
    m->registry.SetString(kHkcu, kShell + "QuellarShow\\command", "", "\"" + kOtherExe + "\" /show");
    const Places before = PlacesOf(*m);
    m->registry.mutations.clear();
    m->tasks.registered.clear();
    m->desktop.wallpapers.clear();
    m->journal.events.clear();

    StartProgram(*m, argument);
    EXPECT_TRUE(m->shell.messages.empty());
    EXPECT_FALSE(m->shell.windowShown);
    EXPECT_TRUE(m->desktop.wallpapers.empty());
    EXPECT_TRUE(m->journal.events.empty());  // no Explorer either
    EXPECT_TRUE(m->tasks.registered.empty());
    for (const std::string& mutation : m->registry.mutations) EXPECT_EQ(mutation.rfind("delete-tree ", 0), 0u) << mutation;
    Places expected = before;
    for (const char* gone : {"task", "menu: Quellar", "menu: Quellar\\shell\\07LockScreen"}) {
      expected.erase(gone);
    }
    EXPECT_EQ(PlacesOf(*m), expected);
    EXPECT_EQ(m->registry.String(kHkcu, kShell + "QuellarShow\\command", ""), "\"" + kOtherExe + "\" /show");
  }
}

TEST(Installation, TheTaskOfAnotherCopyOutlivesALeftoverStart) {
  auto m = MachineWith(Kind::N, {10, 0});
  // The name carries this user's SID, but the command starts the copy in C:\\Elsewhere. The name
  // alone must not be enough for this copy to delete the task.
  m->tasks.tasks["Quellar-" + kSid] = DailyTaskXml({kSid, kOtherExe, "/daily"});
  StartProgram(*m, "/daily");
  EXPECT_EQ(m->tasks.tasks.size(), 1u);
  EXPECT_TRUE(m->registry.mutations.empty());
  EXPECT_TRUE(m->shell.messages.empty());
}

// An argument the program does not know is treated as an ordinary run and installs, unlike the
// five commands above. The removal in turn must not depend on the autostart entry, which is taken
// away first here.
TEST(Installation, ALogonRunAndTheRemovalStillInstallAndRemoveWithoutAnEntry) {
  auto m = MachineWith(Kind::N, {10, 0});
  StartProgram(*m, "/unknown");
  EXPECT_TRUE(PlacesOf(*m).count("autostart: the machine's"));
  EXPECT_TRUE(PlacesOf(*m).count("menu: Quellar"));
  m->registry.DeleteKey(kHklm, layout::kRunKey);
  m->registry.CreateKey(kHklm, layout::kRunKey);
  StartProgram(*m, "/uninstall");
  EXPECT_EQ(PlacesOf(*m), Places{});
}

}  // namespace
}  // namespace quellar
