// The desktop menu as a small remote control: its one entry and submenu, the
// pause, a new picture every hour, and Windows' own Startup switch obeyed.
#include <gtest/gtest.h>

#include <functional>

#include "PngFixtures.h"
#include "TestMachine.h"
#include "core/TaskXml.h"

namespace quellar {
namespace {

using namespace quellar::testing;

// The folder keeps its closing backslash so a file name can be appended directly: kFolder +
// "red.png" is C:\Pictures\red.png. The program lies in the same folder as its pictures.
const std::string kFolder = "C:\\Pictures\\";
const std::string kExe = kFolder + "Quellar.exe";
// Registry commands are compared against this form, with the quotes around the path but not the
// argument: kQuoted + " /next" is "C:\Pictures\Quellar.exe" /next.
const std::string kQuoted = "\"" + kExe + "\"";
const std::string kSid = "S-1-5-21-1004336348-1177238915-682003330-1001";
const std::string kShell = "Software\\Classes\\DesktopBackground\\Shell\\";
const std::string kMenu = kShell + "Quellar";
const std::string kCommands = kMenu + "\\shell\\";
const std::string kStartupApproved = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// Windows 10 (or `version`) with three flat pictures, installed on 2026-12-16 at noon.
std::unique_ptr<MemoryPlatform> Installed(VersionNumber version = {10, 0}) {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, Kind::N, kExe);
  m->version.number = version;
  // Set before the first start, because the scheduled task registered there is later looked up as
  // "Quellar-" plus this SID.
  m->process.userSid = kSid;
  m->screen.size = {64, 48};
  // The three files hold the same bytes and differ only in name, so a changed picture is
  // recognised by its recorded path.
  for (const char* name : {"red.png", "green.png", "blue.png"}) m->files.AddFile(kFolder + name, FlatPng(80, 60, 9, 9, 9));
  // Scripted picks take the place of chance, so the draws come out the same in every test run.
  m->random.picks = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
  StartProgram(*m);
  // Messages from the installing start are dropped, so a later check for an empty list speaks of
  // the test's own runs alone.
  m->shell.messages.clear();
  return m;
}

// A missing value reads as "-", which no real path equals, so a comparison of two readings also
// notices a value that appeared or vanished.
std::string Recorded(const MemoryPlatform& m, const char* value = "LastWallpaper") {
  return m.registry.String(kHkcu, layout::kGeneralKey, value).value_or("-");
}

// A value as "type: bytes", "-" where it is missing.
std::string Shown(const std::optional<RegistryValue>& value) {
  if (!value) return "-";
  std::string text = std::to_string(value->type) + ":";
  // std::to_string takes the byte as an integer, so 0x20 prints as 32 and not as a character.
  for (uint8_t byte : value->data) text += " " + std::to_string(byte);
  return text;
}

std::string Switch(const MemoryPlatform& m, const char* name) {
  return Shown(m.registry.Value(kHkcu, layout::kGeneralKey, name));
}

// A DWORD is registry type 4 with its low byte first, so the number 1 shows as "4: 1 0 0 0".
const std::string kOn = "4: 1 0 0 0";
// Off means the value is absent. A stored DWORD 0 would show as "4: 0 0 0 0" and fail the
// comparison.
const std::string kOff = "-";

std::string Words(const MemoryPlatform& m, const std::string& command) {
  return m.registry.String(kHkcu, kCommands + command, "MUIVerb").value_or("-");
}

TEST(DesktopMenu, OneEntryWithItsCommandsInASubmenuAsTheSwitchesStand) {
  for (const VersionNumber version : {VersionNumber{10, 0}, VersionNumber{6, 1}}) {
    SCOPED_TRACE(version.major);
    auto m = Installed(version);
    // The expected words are GBK bytes, two for each Chinese character: eight bytes for these
    // four. String returns an optional, so a missing value fails here too.
    EXPECT_EQ(m->registry.String(kHkcu, kMenu, "MUIVerb"), "\xC3\xBF\xC8\xD5\xB1\xDA\xD6\xBD");  // 每日壁纸
    EXPECT_EQ(m->registry.String(kHkcu, kMenu, "Icon"), kQuoted + ",0");
    EXPECT_EQ(m->registry.String(kHkcu, kMenu, "Position"), "Bottom");
    // The value must exist and be empty; a missing one would not equal "". An empty SubCommands is
    // what makes Explorer take the submenu from the entry's own shell subkey.
    EXPECT_EQ(m->registry.String(kHkcu, kMenu, "SubCommands"), "");
    EXPECT_FALSE(m->registry.KeyExists(kHkcu, kMenu + "\\command"));
    const struct {
      const char* key;
      const char* words;
      const char* argument;
    } commands[] = {
        {"01Next", "\xCF\xC2\xD2\xBB\xD5\xC5\xB1\xDA\xD6\xBD", "/next"},                   // 下一张壁纸
        {"02Previous", "\xC9\xCF\xD2\xBB\xD5\xC5\xB1\xDA\xD6\xBD", "/previous"},           // 上一张壁纸
        {"03Never", "\xB2\xBB\xD4\xD9\xCF\xD4\xCA\xBE\xD5\xE2\xD5\xC5\xB1\xDA\xD6\xBD", "/never"},  // 不再显示这张壁纸
        {"04Show", "\xB4\xF2\xBF\xAA\xB1\xDA\xD6\xBD\xCB\xF9\xD4\xDA\xB5\xC4\xCE\xBB\xD6\xC3", "/show"},  // 打开壁纸所在的位置
        {"05Pause", "\xD4\xDD\xCD\xA3\xB8\xFC\xBB\xBB\xB1\xDA\xD6\xBD", "/pause"},       // 暂停更换壁纸
        {"06Hourly", "\xC3\xBF\xD0\xA1\xCA\xB1\xBB\xBB\xD2\xBB\xD5\xC5", "/hourly"},      // 每小时换一张
        {"07LockScreen", "\xCB\xF8\xC6\xC1\xD2\xB2\xD3\xC3\xC3\xBF\xC8\xD5\xB1\xDA\xD6\xBD", "/lockscreen"},  // 锁屏也用每日壁纸
    };
    for (const auto& c : commands) {
      SCOPED_TRACE(c.key);
      // The lock screen command is expected from Windows 10 on. Under 6.1 its key must be absent,
      // and the remaining checks are then skipped because there is nothing to read.
      const bool exists = std::string(c.key) != "07LockScreen" || version.major >= 10;
      ASSERT_EQ(m->registry.KeyExists(kHkcu, kCommands + c.key), exists);
      if (!exists) continue;
      EXPECT_EQ(Words(*m, c.key), c.words);
      // The empty value name means the key's default value, where the shell looks for the command
      // line.
      EXPECT_EQ(m->registry.String(kHkcu, kCommands + c.key + "\\command", ""), kQuoted + " " + c.argument);
      const std::optional<RegistryValue> flags = m->registry.Value(kHkcu, kCommands + c.key, "CommandFlags");
      if (std::string(c.key) == "05Pause") {
        // DWORD 32, low byte first. The pause entry alone carries this value; on the other entries
        // it must be missing, not zero.
        EXPECT_EQ(Shown(flags), "4: 32 0 0 0");
      } else {
        EXPECT_FALSE(flags.has_value());
      }
    }
  }
}

TEST(DesktopMenu, PauseAndEveryHourTurnOverWithTheirWordsAndTheTask) {
  auto m = Installed();
  // Both expected tasks come from the program's own DailyTaskXml, so the steps below check which
  // of the two is registered, not what the XML says.
  const std::string daily = DailyTaskXml({kSid, kExe, "/daily"});
  const std::string hourly = DailyTaskXml({kSid, kExe, "/daily", true});
  // The steps run in order on one machine and build on each other: pause on, hourly on, pause off,
  // hourly off. The words name what the next click would do, so a paused program offers to
  // continue. The task follows the hourly switch alone and stays in place during a pause.
  const struct {
    const char* argument;
    std::string paused, hourly;
    const char* pauseWords;
    const char* hourlyWords;
    std::string task;
  } steps[] = {
      {"/pause", kOn, kOff, "\xBC\xCC\xD0\xF8\xB8\xFC\xBB\xBB\xB1\xDA\xD6\xBD", "\xC3\xBF\xD0\xA1\xCA\xB1\xBB\xBB\xD2\xBB\xD5\xC5",
       daily},  // 继续更换壁纸
      {"/hourly", kOn, kOn, "\xBC\xCC\xD0\xF8\xB8\xFC\xBB\xBB\xB1\xDA\xD6\xBD", "\xC3\xBF\xCC\xEC\xBB\xBB\xD2\xBB\xD5\xC5",
       hourly},  // 每天换一张
      {"/pause", kOff, kOn, "\xD4\xDD\xCD\xA3\xB8\xFC\xBB\xBB\xB1\xDA\xD6\xBD", "\xC3\xBF\xCC\xEC\xBB\xBB\xD2\xBB\xD5\xC5",
       hourly},
      {"/hourly", kOff, kOff, "\xD4\xDD\xCD\xA3\xB8\xFC\xBB\xBB\xB1\xDA\xD6\xBD",
       "\xC3\xBF\xD0\xA1\xCA\xB1\xBB\xBB\xD2\xBB\xD5\xC5", daily},
  };
  const std::string picture = Recorded(*m);
  for (const auto& s : steps) {
    SCOPED_TRACE(s.argument);
    // Emptied before each step, so a wallpaper set during one step cannot be blamed on the next.
    m->desktop.wallpapers.clear();
    StartProgram(*m, s.argument);
    EXPECT_TRUE(m->shell.messages.empty());
    EXPECT_TRUE(m->desktop.wallpapers.empty());  // a switch, not a new picture
    EXPECT_EQ(Switch(*m, "Paused"), s.paused);
    EXPECT_EQ(Switch(*m, "Hourly"), s.hourly);
    EXPECT_EQ(Words(*m, "05Pause"), s.pauseWords);
    EXPECT_EQ(Words(*m, "06Hourly"), s.hourlyWords);
    EXPECT_EQ(m->tasks.tasks.at("Quellar-" + kSid), s.task);
    EXPECT_EQ(Recorded(*m), picture);
  }
  // The removal takes the switches with it.
  StartProgram(*m, "/pause");
  // The four steps left both switches off. They are turned on again before the removal, since
  // otherwise the checks for missing values would pass without anything having been deleted.
  StartProgram(*m, "/hourly");
  StartProgram(*m, "/uninstall");
  EXPECT_EQ(Switch(*m, "Paused"), kOff);
  EXPECT_EQ(Switch(*m, "Hourly"), kOff);
  EXPECT_EQ(Switch(*m, "LastHour"), kOff);
  EXPECT_FALSE(m->registry.KeyExists(kHkcu, kMenu));
}

TEST(DesktopMenu, AnUpgradeFromTheFourEntriesLeavesTheOneEntry) {
  auto m = Installed();
  // The submenu goes first, because the old layout used the same key name, Quellar, for a plain
  // entry with its own command.
  m->registry.DeleteKey(kHkcu, kMenu);
  // What the version before wrote: four entries on the menu itself.
  for (const auto& [key, argument] : {std::pair<std::string, std::string>{"Quellar", "/next"}, {"QuellarNever", "/never"},
                                      {"QuellarShow", "/show"}, {"QuellarLockScreen", "/lockscreen"}}) {
    m->registry.SetString(kHkcu, kShell + key, "MUIVerb", "x");
    m->registry.SetString(kHkcu, kShell + key, "Icon", kQuoted + ",0");
    m->registry.SetString(kHkcu, kShell + key, "Position", "Bottom");
    m->registry.SetString(kHkcu, kShell + key + "\\command", "", kQuoted + " " + argument);
  }
  m->clock.today = "2026-12-17";
  StartProgram(*m);
  // Three old keys must vanish altogether. Quellar itself lives on as the new entry, so there only
  // the command subkey has to go.
  for (const char* old : {"QuellarNever", "QuellarShow", "QuellarLockScreen", "Quellar\\command"}) {
    EXPECT_FALSE(m->registry.KeyExists(kHkcu, kShell + old)) << old;
  }
  EXPECT_EQ(m->registry.String(kHkcu, kMenu, "SubCommands"), "");
  EXPECT_EQ(m->registry.String(kHkcu, kCommands + "01Next\\command", ""), kQuoted + " /next");
  EXPECT_EQ(m->registry.String(kHkcu, kCommands + "07LockScreen\\command", ""), kQuoted + " /lockscreen");
}

// A run at `today` and `hour` started with `argument`; whether the picture changed.
struct Moment {
  const char* name;
  // Moves the clock from the installed state, the 16th at hour 12. What it does not set stays as
  // it was.
  std::function<void(MemoryPlatform&)> change;
  const char* argument;
};

// The order is fixed: the expectations in the next test are matched to these moments by index. An
// empty argument stands for a logon, "/daily" for the scheduled task.
const Moment kMoments[] = {
    {"a logon the same hour", [](MemoryPlatform&) {}, ""},
    {"the task the same hour", [](MemoryPlatform&) {}, "/daily"},
    {"a logon the next hour", [](MemoryPlatform& m) { m.clock.localHour = 13; }, ""},
    {"the task the next hour", [](MemoryPlatform& m) { m.clock.localHour = 13; }, "/daily"},
    {"a logon the next day", [](MemoryPlatform& m) {
       // Hour 9 is a smaller number than the recorded 12, so this moment also shows that a new
       // date counts even when the hour seems to go backwards.
       m.clock.today = "2026-12-17";
       m.clock.localHour = 9;
     }, ""},
    {"the task at midnight", [](MemoryPlatform& m) {
       m.clock.today = "2026-12-17";
       m.clock.localHour = 0;
     }, "/daily"},
};

TEST(Switches, PausedWinsOverHourlyWhichWinsOverDaily) {
  const struct {
    const char* name;
    bool paused, hourly;
    bool changes[6];  // at each of kMoments
  } cases[] = {
      {"daily", false, false, {false, false, false, false, true, true}},
      {"every hour", false, true, {false, false, true, true, true, true}},
      {"paused", true, false, {false, false, false, false, false, false}},
      {"paused, every hour", true, true, {false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < std::size(kMoments); ++i) {
      SCOPED_TRACE(std::string(c.name) + ", " + kMoments[i].name);
      // Each of the 24 combinations gets a fresh machine, so no picture, date or switch carries
      // over from the one before.
      auto m = Installed();
      if (c.paused) StartProgram(*m, "/pause");
      if (c.hourly) StartProgram(*m, "/hourly");
      // Read after the switches are set, so the comparison covers the run at the moment and
      // nothing earlier.
      const std::string before = Recorded(*m);
      const size_t shown = m->desktop.wallpapers.size();
      kMoments[i].change(*m);
      StartProgram(*m, kMoments[i].argument);
      EXPECT_EQ(Recorded(*m) != before, c.changes[i]);
      EXPECT_TRUE(m->shell.messages.empty());
      if (c.changes[i]) {
        EXPECT_EQ(Recorded(*m, "LastDate"), m->clock.today);
        // The hour is stored with two digits. The moments that change the picture have hour 0, 9
        // or 13, which gives "00", "09" or "13".
        EXPECT_EQ(Recorded(*m, "LastHour"), m->clock.localHour == 0 ? "00" : m->clock.localHour == 9 ? "09" : "13");
      }
      // The task's early end leaves the desktop alone where nothing changes.
      if (!c.changes[i] && std::string(kMoments[i].argument) == "/daily") {
        EXPECT_EQ(m->desktop.wallpapers.size(), shown);
      }
    }
  }
}

TEST(Switches, WhilePausedTheUsersOwnCommandsStillChangeThePicture) {
  for (const char* argument : {"/next", "/never"}) {
    SCOPED_TRACE(argument);
    auto m = Installed();
    StartProgram(*m, "/pause");
    const std::string before = Recorded(*m);
    // Puts the pointer inside the 64 by 48 screen, as /never leaves out the picture of the monitor
    // under the pointer.
    m->screen.cursor = Point{1, 1};
    StartProgram(*m, argument);
    EXPECT_NE(Recorded(*m), before);
    // and the next day keeps that one
    const std::string chosen = Recorded(*m);
    m->clock.today = "2026-12-18";
    StartProgram(*m);
    EXPECT_EQ(Recorded(*m), chosen);
  }
  // A picture gone while paused is replaced: the desktop cannot show it.
  auto m = Installed();
  StartProgram(*m, "/pause");
  // The record still names the deleted file at this point. The next start must therefore record
  // another path, one that exists, although the pause is still on.
  m->files.Delete(Recorded(*m));
  m->clock.today = "2026-12-18";
  StartProgram(*m);
  EXPECT_TRUE(m->files.Exists(Recorded(*m)));
}

TEST(StartupSwitch, ADailyRunOfAnEntryTurnedOffInWindowsStartupChangesNothing) {
  const struct {
    const char* name;
    // The first byte decides in these cases: 03 and 07 are off, 02 and 06 are on. A single byte is
    // enough. No value, an empty one or one of another type leaves the entry on.
    std::optional<RegistryValue> approved;
    bool off;
  } cases[] = {
      {"none", std::nullopt, false},
      {"02: on", RegistryValue{kRegBinary, {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, false},
      {"03: off, as Windows writes it with the time", RegistryValue{kRegBinary, {0x03, 0, 0, 0, 0x10, 0x9F, 0x3E, 0x2C,
                                                                                  0x6E, 0x6F, 0xDB, 0x01}}, true},
      {"06: on", RegistryValue{kRegBinary, {0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, false},
      {"07: off", RegistryValue{kRegBinary, {0x07}}, true},
      {"empty", RegistryValue{kRegBinary, {}}, false},
      {"another type", RegistryValue{kRegDword, {0x03, 0, 0, 0}}, false},
  };
  for (const auto& c : cases) {
    for (const bool ownEntry : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (ownEntry ? ", the user's own entry" : ", the machine's entry"));
      // Installed() is not used here, because access to the Run key has to be denied before the
      // first start, which writes the startup entry.
      auto m = std::make_unique<MemoryPlatform>();
      SetUpMachine(*m, Kind::N, kExe);
      m->version.number = {10, 0};
      for (const char* name : {"red.png", "green.png"}) m->files.AddFile(kFolder + name, FlatPng(80, 60, 9, 9, 9));
      // With the machine's Run key closed to it, the program has to put its entry under the
      // current user instead, and the approval is then looked for under that same root.
      if (ownEntry) m->registry.DenyFullAccess(kHklm, layout::kRunKey);
      StartProgram(*m);
      const RegistryRoot root = ownEntry ? kHkcu : kHklm;
      if (c.approved) m->registry.SetValue(root, kStartupApproved, "Quellar", *c.approved);
      // Under the other root it means nothing.
      m->registry.SetValue(ownEntry ? kHklm : kHkcu, kStartupApproved, "Quellar", {kRegBinary, {0x03}});
      const std::string before = Recorded(*m);
      m->clock.today = "2026-12-17";
      // Setup and installation wrote to the registry as well. Clearing the log here lets the check
      // below prove that a run turned off writes nothing at all, not even a date.
      m->registry.mutations.clear();
      m->desktop.wallpapers.clear();
      m->shell.messages.clear();
      StartProgram(*m, "/daily");
      // The clock has moved on a day, so a run that is not turned off must change the picture,
      // including where the other root holds an off value.
      EXPECT_EQ(Recorded(*m) != before, !c.off);
      EXPECT_TRUE(m->shell.messages.empty());
      if (c.off) {
        EXPECT_TRUE(m->registry.mutations.empty());
        EXPECT_TRUE(m->desktop.wallpapers.empty());
        // The menu's commands still work.
        StartProgram(*m, "/next");
        EXPECT_NE(Recorded(*m), before);
      }
    }
  }
}

}  // namespace
}  // namespace quellar
