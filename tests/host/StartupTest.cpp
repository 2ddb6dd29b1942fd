// Whole runs of the program against an in-memory machine.
#include <gtest/gtest.h>

#include <optional>

#include "PictureFixtures.h"
#include "app/Program.h"
#include "app/Texts.h"
#include "platform/memory/MemoryPlatform.h"
#include "registry/RegistryLayout.h"
#include "TestMachine.h"

namespace quellar {
namespace {

using namespace quellar::testing;

// Ends in a backslash so that file names can be appended directly. The space in it is what makes
// the quoted and unquoted entries below differ in meaning as command lines.
const std::string kFolder = "C:\\My Pics\\";
const std::string kExe = kFolder + "Quellar.exe";
// The exact text an install writes. An entry that differs from it in quotes, letter case or folder
// is treated as not yet installed.
const std::string kQuotedExe = "\"" + kExe + "\"";

// The values index the texts in SetEntry, so a new one needs its text at the same position there.
enum class Entry { None, Quoted, Unquoted, OtherCase, OtherFolder };

// The fixture builds a machine with leftovers from earlier runs, starts the program on it and
// reads the results back through small helpers. Tests that loop over a table put a new machine in
// place for each case and must then call SetUpMachine again.
class Startup : public ::testing::Test {
 protected:
  void SetUpMachine(Kind kind) {
    // The qualifier is needed because this member hides the shared helper of the same name. Inside
    // namespace quellar, testing means quellar::testing, which is why GoogleTest's own is written
    // with a leading ::.
    testing::SetUpMachine(*machine, kind, kExe);
    // A choice record and the shell's own wallpaper values from earlier runs.
    for (const char* name : {layout::kLastDateValue, layout::kLastWallpaperValue, layout::kBackupWallpaperValue,
                             layout::kWallpaperFileTimeValue}) {
      // Each value exists before the run, so finding it gone afterwards proves that the run erased
      // it. The text is the one kKept stands for.
      machine->registry.SetString(kHkcu, layout::kGeneralKey, name, "old");
    }
    // A recorded bitmap outside the folder, for the deferred apply.
    machine->registry.SetString(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue, "C:\\Old\\old.bmp");
    // The recorded path has to lead to an existing file, so the record is overwritten with a full
    // path and the file is added to match.
    machine->files.AddFile("C:\\Old\\old.bmp");
    // Not empty, so that a run that empties the wallpaper value can be told from one that leaves
    // it alone.
    machine->registry.SetString(kHkcu, layout::kDesktopKey, layout::kWallpaperValue, "C:\\old.bmp");
  }

  void SetEntry(Kind kind, Entry entry) {
    // In the order of the enumerators. The first text is never written, because None leaves the
    // value absent, which is not the same as an empty value.
    const std::string texts[] = {"", kQuotedExe, kExe, "\"c:\\my pics\\quellar.exe\"", "\"C:\\Elsewhere\\Quellar.exe\""};
    // Writes the machine-wide entry only, under the Run key that belongs to the machine kind.
    // Per-user entries are set by the tests that need them.
    if (entry != Entry::None) machine->registry.SetString(kHklm, RunKey(kind), layout::kAutostartValue, texts[int(entry)]);
  }

  static std::string RunKey(Kind kind) { return RunKeyOf(kind); }

  // These readers return an empty optional for an absent value, so an expected "" means present
  // but empty.
  std::optional<std::string> Entry(Kind kind) { return machine->registry.String(kHklm, RunKey(kind), layout::kAutostartValue); }
  std::optional<std::string> General(const char* name) { return machine->registry.String(kHkcu, layout::kGeneralKey, name); }
  std::optional<std::string> DesktopWallpaper() {
    return machine->registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperValue);
  }
  // Asks for the value whatever its type, and looks under kRunKey for both machine kinds, since
  // that is where the deferred start is put.
  bool DeferredEntryLeft() { return machine->registry.Value(kHklm, layout::kRunKey, layout::kDeferredApplyValue).has_value(); }

  // The exit code is 0 in the failing runs too: errors are told through a box and the main window,
  // not through the result.
  void Run(const std::string& argument = "") { EXPECT_EQ(StartProgram(*machine, argument), 0); }

  // Held by pointer so that a loop can swap in a new machine and no registry value, file or
  // message carries over to the next case.
  std::unique_ptr<MemoryPlatform> machine = std::make_unique<MemoryPlatform>();
};

// An absent entry, as opposed to one with empty text.
const std::optional<std::string> kNoEntry;
// A null pointer marks a value that must be absent; the test turns it into an empty optional
// before comparing.
const char* const kErased = nullptr;
const char* const kKept = "old";
// Has to agree with the date the in-memory machine reports, as it is what a run that chooses a
// picture records.
const char* const kChosenToday = "2026-12-16";

// The defaults describe a run with pictures, no entry and no argument, so a row names just what
// differs. Designated initializers must keep the order of the fields here.
struct Scenario {
  const char* name;
  Kind kind;
  // Without a picture in the folder the program uninstalls itself, or says it cannot install if
  // there is nothing to remove.
  bool pictures = true;
  Entry entry = Entry::None;
  bool deferredEntry = false;  // "QuellarTemp" waiting
  const char* argument = "";
  std::vector<std::string> messages = {};
  std::optional<std::string> entryAfter = {};
  // Also decides whether the last wallpaper's record must exist: the two are kept or erased
  // together.
  const char* lastDateAfter = kErased;  // kErased, kKept or kChosenToday
  bool shellValuesErased = false;       // BackupWallpaper and WallpaperFileTime
  bool wallpaperEmptied = true;
};

// An N install chooses a picture at once, while a V install erases the record and leaves the
// choice to the next start. On V, the deferred apply needs both the waiting entry and /temp in
// lower case. With one of them missing, or with /TEMP, the run must end like a regular one. It is
// also the one row that keeps the old date.
const Scenario kScenarios[] = {
    {.name = "N first install", .kind = Kind::N, .messages = {texts::kInstalled}, .entryAfter = kQuotedExe,
     .lastDateAfter = kChosenToday},
    {.name = "N regular run", .kind = Kind::N, .entry = Entry::Quoted, .entryAfter = kQuotedExe,
     .lastDateAfter = kChosenToday},
    {.name = "N entry from an older unquoted install", .kind = Kind::N, .entry = Entry::Unquoted,
     .messages = {texts::kInstalled}, .entryAfter = kQuotedExe, .lastDateAfter = kChosenToday},
    {.name = "N entry in other letter case", .kind = Kind::N, .entry = Entry::OtherCase, .messages = {texts::kInstalled},
     .entryAfter = kQuotedExe, .lastDateAfter = kChosenToday},
    {.name = "N moved to another folder", .kind = Kind::N, .entry = Entry::OtherFolder, .messages = {texts::kInstalled},
     .entryAfter = kQuotedExe, .lastDateAfter = kChosenToday},
    {.name = "N uninstall", .kind = Kind::N, .pictures = false, .entry = Entry::Quoted,
     .messages = {texts::kUninstalled}, .entryAfter = kNoEntry, .wallpaperEmptied = false},
    {.name = "N uninstall of a foreign entry", .kind = Kind::N, .pictures = false, .entry = Entry::OtherFolder,
     .messages = {texts::kUninstalled}, .entryAfter = kNoEntry, .wallpaperEmptied = false},
    {.name = "N nothing to install", .kind = Kind::N, .pictures = false, .messages = {texts::kCannotInstall},
     .entryAfter = kNoEntry, .wallpaperEmptied = false},
    {.name = "N ignores /temp", .kind = Kind::N, .entry = Entry::Quoted, .argument = "/temp", .entryAfter = kQuotedExe,
     .lastDateAfter = kChosenToday},
    {.name = "V first install", .kind = Kind::V, .messages = {texts::kInstalledNextStart}, .entryAfter = kQuotedExe,
     .shellValuesErased = true},
    {.name = "V regular run", .kind = Kind::V, .entry = Entry::Quoted, .entryAfter = kQuotedExe,
     .lastDateAfter = kChosenToday, .shellValuesErased = true},
    {.name = "V re-registers in other case", .kind = Kind::V, .entry = Entry::OtherCase,
     .messages = {texts::kInstalledNextStart}, .entryAfter = kQuotedExe, .shellValuesErased = true},
    {.name = "V uninstall", .kind = Kind::V, .pictures = false, .entry = Entry::Quoted,
     .messages = {texts::kUninstalled}, .entryAfter = kNoEntry, .wallpaperEmptied = false},
    {.name = "V nothing to install", .kind = Kind::V, .pictures = false, .messages = {texts::kCannotInstall},
     .entryAfter = kNoEntry, .wallpaperEmptied = false},
    {.name = "V pending apply without argument", .kind = Kind::V, .entry = Entry::Quoted, .deferredEntry = true,
     .entryAfter = kQuotedExe, .lastDateAfter = kChosenToday, .shellValuesErased = true},
    {.name = "V pending apply with /TEMP", .kind = Kind::V, .entry = Entry::Quoted, .deferredEntry = true,
     .argument = "/TEMP", .entryAfter = kQuotedExe, .lastDateAfter = kChosenToday, .shellValuesErased = true},
    {.name = "V /temp without pending apply", .kind = Kind::V, .entry = Entry::Quoted, .argument = "/temp",
     .entryAfter = kQuotedExe, .lastDateAfter = kChosenToday, .shellValuesErased = true},
    {.name = "V deferred-apply run", .kind = Kind::V, .entry = Entry::Quoted, .deferredEntry = true, .argument = "/temp",
     .entryAfter = kQuotedExe, .lastDateAfter = kKept, .wallpaperEmptied = false},
};

// Runs the table and compares everything a run leaves behind: messages, registry entries, the
// choice record and the calls that set the wallpaper.
TEST_F(Startup, RegistersUninstallsAndTellsTheUser) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    machine = std::make_unique<MemoryPlatform>();
    SetUpMachine(s.kind);
    SetEntry(s.kind, s.entry);
    // A real encoded picture, since a run on an N machine goes on to prepare and apply it.
    if (s.pictures) machine->files.AddFile(kFolder + "sea.jpg", EncodeJpeg({}));
    if (s.deferredEntry) {
      // Stored as the full command line of the second start, the quoted program followed by its
      // argument.
      machine->registry.SetString(kHklm, layout::kRunKey, layout::kDeferredApplyValue, kQuotedExe + " /temp");
    }

    // A box waits for the user: the run holds no lock by then, and has read and
    // written all it does but the wallpaper call.
    std::string registryWhileShown;
    size_t fileOperationsWhileShown = 0;
    // Called while a box is up. It captures locals by reference, which works because they outlive
    // the run below.
    machine->shell.whileShown = [&] {
      registryWhileShown = machine->registry.Dump();
      fileOperationsWhileShown = machine->files.operations.size();
    };

    Run(s.argument);

    EXPECT_EQ(MessageTexts(*machine), s.messages);
    for (const ShownMessage& m : machine->shell.messages) EXPECT_FALSE(m.runLockHeld);
    // Without a box the snapshots are never taken, and comparing against their initial values
    // would fail.
    if (!s.messages.empty()) {
      // Equal dumps mean that nothing was written to the registry after the user dismissed the
      // box.
      EXPECT_EQ(machine->registry.Dump(), registryWhileShown);
      EXPECT_EQ(machine->files.operations.size(), fileOperationsWhileShown);
    }
    for (const ShownMessage& m : machine->shell.messages) EXPECT_EQ(m.flags, kMbOk);
    for (const ShownMessage& m : machine->shell.messages) EXPECT_EQ(m.caption, "Quellar");
    EXPECT_EQ(Entry(s.kind), s.entryAfter);
    // The waiting entry must be gone in all scenarios, whether this run carried out the apply or a
    // regular run took its place.
    EXPECT_FALSE(DeferredEntryLeft());
    // The null case is split off because building a std::string from a null pointer is undefined.
    EXPECT_EQ(General(layout::kLastDateValue),
              s.lastDateAfter ? std::optional<std::string>(s.lastDateAfter) : std::nullopt);
    EXPECT_EQ(General(layout::kLastWallpaperValue).has_value(), s.lastDateAfter != kErased);
    EXPECT_EQ(General(layout::kBackupWallpaperValue).has_value(), !s.shellValuesErased);
    EXPECT_EQ(General(layout::kWallpaperFileTimeValue).has_value(), !s.shellValuesErased);
    // Emptied means the value is still there with no text; a deleted value would not compare equal
    // to "".
    EXPECT_EQ(DesktopWallpaper(), s.wallpaperEmptied ? "" : "C:\\old.bmp");
    // Only N machines and the deferred apply call the system; V machines leave it to the shell.
    const bool deferredApply = s.deferredEntry && std::string(s.argument) == "/temp";
    // The argument is compared with its letter case. "V deferred-apply run" therefore expects one
    // call and "V pending apply with /TEMP" none, although both have the entry waiting.
    EXPECT_EQ(machine->desktop.wallpapers.size(), (s.kind == Kind::N && s.pictures) || deferredApply ? 1u : 0u);
    // The program's window is created once in each scenario but stays hidden, and the run ends by
    // itself.
    EXPECT_FALSE(machine->shell.windowShown);
    EXPECT_TRUE(machine->shell.quitPosted);
    EXPECT_EQ(machine->shell.windowsCreated, 1);
  }
}

TEST_F(Startup, TheOtherMachineKindsEntryIsLeftAlone) {
  SetUpMachine(Kind::V);
  // Puts another copy's entry where an N machine keeps its own. The V run must register under its
  // own key and neither replace nor remove this one.
  machine->registry.SetString(kHklm, layout::kRunKey, layout::kAutostartValue, "\"C:\\N\\Quellar.exe\"");
  machine->files.AddFile(kFolder + "sea.jpg", EncodeJpeg({}));
  Run();
  EXPECT_EQ(Entry(Kind::N), "\"C:\\N\\Quellar.exe\"");
  EXPECT_EQ(Entry(Kind::V), kQuotedExe);
}

TEST_F(Startup, ListsThePictureKindsOfEachMachine) {
  const struct {
    Kind kind;
    std::vector<std::string> listed;
  } cases[] = {
      {Kind::N, {"b.png", "d.jfif", "e.webp"}},
      {Kind::V, {"a.gif", "b.png", "c.htm"}},
  };
  for (const auto& c : cases) {
    machine = std::make_unique<MemoryPlatform>();
    SetUpMachine(c.kind);
    // Both machines get the same five names, so the difference in the lists comes from the machine
    // kind alone. Of the five, b.png is the one listed on both.
    for (const char* name : {"a.gif", "b.png", "c.htm", "d.jfif", "e.webp"}) machine->files.AddFile(kFolder + name);
    Run();
    EXPECT_EQ(machine->shell.listItems, c.listed);
  }
}

TEST_F(Startup, LogonRunsWorkWhereFullAccessToTheMachineKeysIsRefused) {
  SetUpMachine(Kind::N);
  SetEntry(Kind::N, Entry::Quoted);
  // The entry already names this copy, so the run has nothing to write under these keys and must
  // manage with read access. Asking for full access just to look would turn each logon of a
  // standard user into an error.
  machine->registry.DenyFullAccess(kHklm, layout::kCurrentVersionKey);
  machine->registry.DenyFullAccess(kHklm, layout::kRunKey);
  machine->files.AddFile(kFolder + "sea.jpg", EncodeJpeg({}));
  Run();
  EXPECT_TRUE(machine->shell.messages.empty());
  EXPECT_FALSE(machine->shell.windowShown);
  EXPECT_EQ(General(layout::kLastDateValue), kChosenToday);
  EXPECT_EQ(DesktopWallpaper(), "");
}

// ReadOnly refuses full access but still lets entries be read. Missing removes the key itself.
enum class KeyState { Writable, ReadOnly, Missing };

// One row gives the state of the two Run keys before the run and what must be in them afterwards.
// An entry left out is absent, which on the After side is a demand: a row with userEntry but no
// userEntryAfter expects the run to remove it.
struct AutostartCase {
  const char* name;
  KeyState machineKey = KeyState::Writable;  // HKEY_LOCAL_MACHINE's Run
  KeyState userKey = KeyState::Writable;     // HKEY_CURRENT_USER's Run
  std::optional<std::string> machineEntry = {}, userEntry = {};
  bool pictures = true;
  std::optional<std::string> machineEntryAfter = {}, userEntryAfter = {};
  std::vector<std::string> messages = {};
  // True in the rows that end in an error, where the main window follows the box.
  bool windowShown = false;
};

// An entry in the right form that names a copy in another folder.
const std::string kStale = "\"C:\\Old Pics\\Quellar.exe\"";
const std::string kFailedToSet = "Failed to set data for 'Quellar'";
const std::string kFailedToDelete = "Failed to delete 'Quellar'";

// The machine-wide key is tried first. If it refuses and holds no entry, the user's key is used,
// as in "standard user". If it refuses but already holds an entry, there is no falling back:
// "standard user over another copy's machine-wide entry" ends in an error and leaves kStale in
// place.
const AutostartCase kAutostartCases[] = {
    // First starts from a folder of pictures.
    {.name = "administrator", .machineEntryAfter = kQuotedExe, .messages = {texts::kInstalled}},
    {.name = "standard user", .machineKey = KeyState::ReadOnly, .userEntryAfter = kQuotedExe,
     .messages = {texts::kInstalled}},
    {.name = "no machine-wide key", .machineKey = KeyState::Missing, .userEntryAfter = kQuotedExe,
     .messages = {texts::kInstalled}},
    {.name = "no key at all", .machineKey = KeyState::Missing, .userKey = KeyState::Missing,
     .userEntryAfter = kQuotedExe, .messages = {texts::kInstalled}},
    {.name = "neither key writable", .machineKey = KeyState::ReadOnly, .userKey = KeyState::ReadOnly,
     .messages = {kFailedToSet}, .windowShown = true},
    {.name = "stale machine-wide entry rewritten", .machineEntry = kStale, .machineEntryAfter = kQuotedExe,
     .messages = {texts::kInstalled}},
    // One logon run per user: while the machine-wide entry is there, the user's
    // own goes, so a user cannot install beside an administrator's install.
    {.name = "old unquoted machine-wide entry a standard user may not replace", .machineKey = KeyState::ReadOnly,
     .machineEntry = kExe, .machineEntryAfter = kExe, .messages = {kFailedToSet}, .windowShown = true},
    {.name = "elevated start of this copy after a per-user install from another folder", .userEntry = kStale,
     .machineEntryAfter = kQuotedExe, .messages = {texts::kInstalled}},
    {.name = "elevated start over an old unquoted per-user entry", .userEntry = kExe, .machineEntryAfter = kQuotedExe,
     .messages = {texts::kInstalled}},
    {.name = "standard user over another copy's machine-wide entry", .machineKey = KeyState::ReadOnly,
     .machineEntry = kStale, .machineEntryAfter = kStale, .messages = {kFailedToSet}, .windowShown = true},
    {.name = "per-user install from another folder, then one from here", .machineKey = KeyState::Missing,
     .userEntry = kStale, .userEntryAfter = kQuotedExe, .messages = {texts::kInstalled}},
    {.name = "another copy's per-user entry a read-only user key keeps", .userKey = KeyState::ReadOnly,
     .userEntry = kStale, .machineEntryAfter = kQuotedExe, .userEntryAfter = kStale, .messages = {texts::kInstalled}},
    // Later starts: either entry counts, and no second one is added.
    {.name = "logon run of a machine-wide install", .machineKey = KeyState::ReadOnly, .machineEntry = kQuotedExe,
     .machineEntryAfter = kQuotedExe},
    {.name = "logon run of a per-user install", .machineKey = KeyState::ReadOnly, .userEntry = kQuotedExe,
     .userEntryAfter = kQuotedExe},
    {.name = "elevated start after a per-user install", .userEntry = kQuotedExe, .userEntryAfter = kQuotedExe},
    {.name = "per-user install, neither key writable", .machineKey = KeyState::ReadOnly, .userKey = KeyState::ReadOnly,
     .userEntry = kQuotedExe, .userEntryAfter = kQuotedExe},
    {.name = "both entries", .machineEntry = kQuotedExe, .userEntry = kQuotedExe, .machineEntryAfter = kQuotedExe},
    // An administrator's install takes over at the user's next run of either copy.
    {.name = "logon run of a per-user install after an administrator's install of another copy",
     .machineKey = KeyState::ReadOnly, .machineEntry = kStale, .userEntry = kQuotedExe, .machineEntryAfter = kStale},
    {.name = "logon run of a machine-wide install beside another copy's per-user entry",
     .machineKey = KeyState::ReadOnly, .machineEntry = kQuotedExe, .userEntry = kStale,
     .machineEntryAfter = kQuotedExe},
    {.name = "a per-user entry a read-only user key keeps beside a machine-wide install",
     .machineKey = KeyState::ReadOnly, .userKey = KeyState::ReadOnly, .machineEntry = kQuotedExe, .userEntry = kStale,
     .machineEntryAfter = kQuotedExe, .userEntryAfter = kStale},
    // Starts from a folder without pictures.
    {.name = "uninstall machine-wide", .machineEntry = kQuotedExe, .pictures = false,
     .messages = {texts::kUninstalled}},
    {.name = "uninstall per-user", .machineKey = KeyState::ReadOnly, .userEntry = kQuotedExe, .pictures = false,
     .messages = {texts::kUninstalled}},
    {.name = "uninstall both", .machineEntry = kQuotedExe, .userEntry = kQuotedExe, .pictures = false,
     .messages = {texts::kUninstalled}},
    // The user's own entry goes first, then the refused machine-wide delete is shown.
    {.name = "standard user cannot remove the machine-wide entry", .machineKey = KeyState::ReadOnly,
     .machineEntry = kQuotedExe, .userEntry = kQuotedExe, .pictures = false, .machineEntryAfter = kQuotedExe,
     .messages = {kFailedToDelete}, .windowShown = true},
    {.name = "standard user's uninstall beside another copy's machine-wide entry", .machineKey = KeyState::ReadOnly,
     .machineEntry = kStale, .userEntry = kQuotedExe, .pictures = false, .machineEntryAfter = kStale,
     .messages = {kFailedToDelete}, .windowShown = true},
    {.name = "per-user entry that cannot be removed", .userKey = KeyState::ReadOnly, .userEntry = kQuotedExe,
     .pictures = false, .userEntryAfter = kQuotedExe, .messages = {kFailedToDelete}, .windowShown = true},
    {.name = "nothing to uninstall", .machineKey = KeyState::Missing, .userKey = KeyState::Missing, .pictures = false,
     .messages = {texts::kCannotInstall}},
};

// N machines only. Both Run keys are checked in each case, so an entry in the wrong place fails as
// surely as a missing one.
TEST_F(Startup, TheAutostartEntryIsMachineWideWhereAllowedElsePerUserOnNMachines) {
  for (const AutostartCase& c : kAutostartCases) {
    SCOPED_TRACE(c.name);
    machine = std::make_unique<MemoryPlatform>();
    SetUpMachine(Kind::N);
    const std::pair<RegistryRoot, std::optional<std::string>> places[] = {{kHklm, c.machineEntry}, {kHkcu, c.userEntry}};
    // The entries are written before the keys are locked or removed, so the rows can describe
    // entries that the program itself could not have written.
    for (const auto& [root, entry] : places) {
      if (entry) machine->registry.SetString(root, layout::kRunKey, layout::kAutostartValue, *entry);
    }
    const std::pair<RegistryRoot, KeyState> keys[] = {{kHklm, c.machineKey}, {kHkcu, c.userKey}};
    for (const auto& [root, state] : keys) {
      // Deleting the key would take an entry with it, so no row gives an entry for a key it calls
      // Missing. In "no key at all" the user's entry must still appear, which means the run
      // creates that key.
      if (state == KeyState::Missing) machine->registry.DeleteKey(root, layout::kRunKey);
      if (state == KeyState::ReadOnly) machine->registry.DenyFullAccess(root, layout::kRunKey);
    }
    if (c.pictures) machine->files.AddFile(kFolder + "sea.jpg", EncodeJpeg({}));

    Run();

    EXPECT_EQ(machine->registry.String(kHklm, layout::kRunKey, layout::kAutostartValue), c.machineEntryAfter);
    EXPECT_EQ(machine->registry.String(kHkcu, layout::kRunKey, layout::kAutostartValue), c.userEntryAfter);
    EXPECT_EQ(MessageTexts(*machine), c.messages);
    EXPECT_EQ(machine->shell.windowShown, c.windowShown);
    // A first install still starts afresh and empties the stored wallpaper.
    if (c.messages == std::vector<std::string>{texts::kInstalled}) {
      // Where the entry went makes no difference to the rest of a first install: per-user and
      // machine-wide installs both choose and apply today's picture.
      EXPECT_EQ(General(layout::kLastDateValue), kChosenToday);
      EXPECT_EQ(DesktopWallpaper(), "");
      EXPECT_EQ(machine->desktop.wallpapers.size(), 1u);
    }
  }
}

// One fault, the error text it must lead to, and the machine-wide entry that must remain
// afterwards.
struct Failure {
  const char* name;
  Kind kind;
  bool pictures;
  Entry entry;
  // Applied to the finished machine just before the run, so it can break or replace what the setup
  // wrote.
  std::function<void(MemoryPlatform&)> fault;
  std::string errorText;
  std::optional<std::string> entryAfter;
};

// What entryAfter holds shows how far a run got, as an error does not roll back earlier steps.
// When the wallpaper value is refused, the entry has already been written and stays; when writing
// the entry itself fails, there is none.
const Failure kFailures[] = {
    {"V without RunServices", Kind::V, true, Entry::None,
     [](MemoryPlatform& m) { m.registry.DeleteKey(kHklm, layout::kRunServicesKey); },
     "Failed to set data for 'Quellar'", kNoEntry},
    {"uninstall by a standard user", Kind::N, false, Entry::Quoted,
     [](MemoryPlatform& m) { m.registry.DenyFullAccess(kHklm, layout::kRunKey); },
     "Failed to delete 'Quellar'", kQuotedExe},
    {"entry of the wrong type", Kind::N, true, Entry::None,
     [](MemoryPlatform& m) { m.registry.SetValue(kHklm, layout::kRunKey, "Quellar", {kRegDword, {1, 0, 0, 0}}); },
     "Invalid data type for 'Quellar'", kNoEntry},
    {"unreadable entry", Kind::N, true, Entry::Quoted, [](MemoryPlatform& m) { m.registry.FailRead("Quellar"); },
     "Failed to get data for 'Quellar'", kQuotedExe},
    {"desktop wallpaper refused", Kind::N, true, Entry::None, [](MemoryPlatform& m) { m.registry.RefuseWrite("Wallpaper"); },
     "Failed to set data for 'Wallpaper'", kQuotedExe},
    {"choice record cannot be erased", Kind::V, true, Entry::None, [](MemoryPlatform& m) { m.registry.RefuseDelete("LastDate"); },
     "Failed to delete 'LastDate'", kQuotedExe},
    // Only a refusal falls back to the user's own entry; any other failure is shown.
    {"machine-wide write failing for another reason", Kind::N, true, Entry::None,
     [](MemoryPlatform& m) { m.registry.FailWrite(kHklm, layout::kRunKey, "Quellar"); },
     "Failed to set data for 'Quellar'", kNoEntry},
    {"another copy's per-user entry failing to go for another reason", Kind::N, true, Entry::None,
     [](MemoryPlatform& m) {
       // The run writes its machine-wide entry first and then fails to remove this one, so the new
       // entry is expected to stay although the error is shown.
       m.registry.SetString(kHkcu, layout::kRunKey, layout::kAutostartValue, "\"C:\\Elsewhere\\Quellar.exe\"");
       m.registry.FailDelete(kHkcu, layout::kRunKey, "Quellar");
     },
     "Failed to delete 'Quellar'", kQuotedExe},
};

// Whatever step fails, the user gets the same ending: one box with the error's text, then the main
// window, usable and listing the folder's pictures.
TEST_F(Startup, AnErrorShowsOneErrorBoxThenTheMainWindow) {
  for (const Failure& f : kFailures) {
    SCOPED_TRACE(f.name);
    machine = std::make_unique<MemoryPlatform>();
    SetUpMachine(f.kind);
    SetEntry(f.kind, f.entry);
    if (f.pictures) machine->files.AddFile(kFolder + "sea.jpg", EncodeJpeg({}));
    // Comes last because some faults remove a key or put a wrong value in place of the entry;
    // later setup steps could undo them.
    f.fault(*machine);

    Run();

    // One failure must not set off a second message, such as the one for a finished install.
    EXPECT_EQ(machine->shell.messages.size(), 1u);
    ExpectErrorBoxThenMainWindow(*machine, f.errorText);
    EXPECT_EQ(machine->shell.form.caption, "Quellar");
    EXPECT_EQ(machine->shell.form.bounds.width, 206);
    EXPECT_EQ(machine->shell.form.bounds.height, 178);
    // This constructor takes a count and a value, giving a list of one name when there is a
    // picture and an empty list otherwise.
    EXPECT_EQ(machine->shell.listItems, std::vector<std::string>(f.pictures ? 1 : 0, "sea.jpg"));
    EXPECT_EQ(Entry(f.kind), f.entryAfter);
    // None of these failures may end with this copy registered for the user instead. An absent
    // value passes, and so does the other copy's entry in the last row.
    EXPECT_NE(machine->registry.String(kHkcu, layout::kRunKey, layout::kAutostartValue), kQuotedExe);
  }
}

}  // namespace
}  // namespace quellar
