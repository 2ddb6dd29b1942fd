// Every registry write and delete, and every file operation, that a whole run
// makes is refused in turn: the run must end in one error box and the main
// window, keeping what it did before and doing nothing after. The choice record
// is written after the run's file work, so a refused file operation leaves it as
// it was before the run, and the next run chooses and converts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "PictureFixtures.h"
#include "PngFixtures.h"
#include "TestMachine.h"
#include "WebpFixtures.h"
#include "wallpaper/MonitorShape.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kFolder = "C:\\Pics\\";
const std::string kExe = kFolder + "Quellar.exe";
// Three bytes that cannot be a bitmap, so a converted picture left untouched is never mistaken for
// one that a run has made.
const Bytes kOldConverted = {'o', 'l', 'd'};

// One starting state and the run made from it. Both sweeps build the machine anew for each fault,
// so setUp is called many times and must give the same state each time.
struct Scenario {
  const char* name;
  Kind kind;
  std::function<void(MemoryPlatform&)> setUp;
  const char* argument;
  // Every registry write and delete of the run, in order, as Windows would see them.
  std::vector<std::string> mutations;
};

const std::string kOtherCopy = "\"C:\\Elsewhere\\Quellar.exe\"";

// The named file need not exist: several scenarios record "gone.jpg" as the last choice without
// adding it to the folder.
void Record(MemoryPlatform& m, const std::string& name, const std::string& date) { RecordChoice(m, kFolder + name, date); }

// LastWallpaper and LastDate, "-" for a missing one.
std::string RecordOf(const MemoryPlatform& m) {
  // A recorded choice gives "C:\Pics\a.jpg;2001-01-01;" and a missing one "-;-;", so a
  // half-written record differs from both.
  std::string text;
  for (const char* name : {layout::kLastWallpaperValue, layout::kLastDateValue}) {
    text += m.registry.String(kHkcu, layout::kGeneralKey, name).value_or("-") + ";";
  }
  return text;
}

void TwoPictures(MemoryPlatform& m) {
  m.files.AddFile(kFolder + "a.jpg", EncodeJpeg({40, 30}));
  m.files.AddFile(kFolder + "b.bmp", Bitmap24(40, 30));
}

// A registered V machine on a new day whose folder holds only `picture`.
std::function<void(MemoryPlatform&)> VNewDayWith(const std::string& picture, Bytes bytes) {
  // The captures are copies because the function is kept in kScenarios and called long after the
  // parameters are gone. The old date makes a new choice due, and the only picture is chosen again
  // although it was also the last one.
  return [=](MemoryPlatform& m) {
    Register(m, Kind::V);
    m.files.AddFile(kFolder + picture, bytes);
    Record(m, picture, "2001-01-01");
  };
}

// The keys as the in-memory store names them in its log.
const std::string kRun = "hklm\\software\\microsoft\\windows\\currentversion\\run\\";
const std::string kUserRun = "hkcu\\software\\microsoft\\windows\\currentversion\\run\\";
const std::string kRunServices = "hklm\\software\\microsoft\\windows\\currentversion\\runservices\\";
const std::string kDesktop = "hkcu\\control panel\\desktop\\";
const std::string kGeneral = "hkcu\\software\\microsoft\\internet explorer\\desktop\\general\\";
const std::string kComponents = "hkcu\\software\\microsoft\\internet explorer\\desktop\\components\\";
const std::string kExplorer = "hkcu\\software\\microsoft\\windows\\currentversion\\explorer\\";
const std::string kMenuEntry = "hkcu\\software\\classes\\desktopbackground\\shell\\quellar\\";
const std::string kInstalledApp = "hklm\\software\\microsoft\\windows\\currentversion\\uninstall\\quellar\\";
const std::string kInstaller = "hklm\\software\\quellar\\";
const std::string kInstallerRemoved = "delete-tree hklm\\software\\quellar";
const std::string kQuietKeys[] = {kMenuEntry, kInstalledApp, kInstaller};

// Builds a line as the store logs it. With an empty name it is the common start of every write
// directly or deeper under the key, which the registry sweep uses to recognise the quiet keys.
std::string Set(const std::string& key, const std::string& name) { return "set " + key + name; }
std::string Delete(const std::string& key, const std::string& name) { return "delete " + key + name; }

// A new choice on a V machine that had one before: the shell's own records go,
// then the choice is recorded.
const std::vector<std::string> kVNewChoice = {
    Set(kDesktop, "Wallpaper"),       Delete(kGeneral, "BackupWallpaper"), Delete(kGeneral, "WallpaperFileTime"),
    Set(kGeneral, "LastWallpaper"),   Set(kGeneral, "LastDate")};

// The first list is taken by value, so appending to it leaves shared lists such as kVNewChoice as
// they were.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

std::vector<std::string> MenuCommandWrites() {
  std::vector<std::string> writes;
  for (const char* command : {"01next", "02previous", "03never", "04show", "05pause", "06hourly", "07lockscreen"}) {
    const std::string key = kMenuEntry + "shell\\" + command + "\\";
    writes.push_back(Set(key, "MUIVerb"));
    if (std::string(command) == "05pause") writes.push_back(Set(key, "CommandFlags"));
    writes.push_back(Set(key, "command\\"));
  }
  return writes;
}

// A Windows 10 install: the wallpaper setting emptied, then the desktop menu's entry and Installed apps'.
const std::vector<std::string> kWindows10Entries = Then(
    Then({Set(kDesktop, "Wallpaper"), Set(kMenuEntry, "MUIVerb"), Set(kMenuEntry, "Icon"), Set(kMenuEntry, "Position"),
          Set(kMenuEntry, "SubCommands")},
         MenuCommandWrites()),
    {Set(kInstalledApp, "DisplayName"), Set(kInstalledApp, "DisplayIcon"), Set(kInstalledApp, "DisplayVersion"),
     Set(kInstalledApp, "Publisher"), Set(kInstalledApp, "InstallLocation"), Set(kInstalledApp, "UninstallString"),
     Set(kInstalledApp, "NoModify"), Set(kInstalledApp, "NoRepair"), Set(kInstalledApp, "EstimatedSize")});

// On a V machine these writes follow the new choice for a JPEG, a GIF, a PNG or a page. A bitmap
// takes the shorter list below.
const std::vector<std::string> kVActiveDesktop = {Set(kComponents, "GeneralFlags"), Set(kExplorer, "ShellState"),
                                                  Set(kDesktop, "WallpaperStyle"), Set(kGeneral, "WallpaperStyle"),
                                                  Set(kGeneral, "Wallpaper")};
// A bitmap day leaves a command in Run under QuellarTemp. The last scenario plays the start with
// "/temp", which deletes that value again.
const std::vector<std::string> kVBitmapDay = {Set(kExplorer, "ShellState"), Set(kRun, "QuellarTemp")};

const Scenario kScenarios[] = {
    {"install on N", Kind::N, [](MemoryPlatform& m) { TwoPictures(m); }, "",
     {Set(kRun, "Quellar"), Set(kInstaller, "InstalledBy"), Set(kDesktop, "Wallpaper"), Set(kGeneral, "LastWallpaper"),
      Set(kGeneral, "LastDate"),
      Set(kDesktop, "WallpaperStyle")}},
    {"same-day run on N", Kind::N,
     [](MemoryPlatform& m) {
       Register(m, Kind::N);
       TwoPictures(m);
       Record(m, "a.jpg", m.clock.today);
     },
     "", {Set(kDesktop, "Wallpaper"), Set(kDesktop, "WallpaperStyle")}},
    {"new-day run on N", Kind::N,
     [](MemoryPlatform& m) {
       Register(m, Kind::N);
       TwoPictures(m);
       m.files.AddFile(kFolder + "c.jpg", EncodeJpeg({40, 30}));
       Record(m, "c.jpg", "2001-01-01");
     },
     "",
     {Set(kDesktop, "Wallpaper"), Set(kGeneral, "LastWallpaper"), Set(kGeneral, "LastDate"),
      Set(kDesktop, "WallpaperStyle")}},
    {"new-day run on N with a photo stored sideways", Kind::N,
     [](MemoryPlatform& m) {
       Register(m, Kind::N);
       m.files.AddFile(kFolder + "s.jpg", EncodeJpeg({.width = 40, .height = 30, .app1Segments = {ExifBlock(6)}}));
       Record(m, "gone.jpg", "2001-01-01");
     },
     "",
     {Set(kDesktop, "Wallpaper"), Set(kGeneral, "LastWallpaper"), Set(kGeneral, "LastDate"),
      Set(kDesktop, "WallpaperStyle")}},
    {"new-day run on N with Windows 10 composing a sideways photo for the screen", Kind::N,
     [](MemoryPlatform& m) {
       Register(m, Kind::N);
       m.version.number = {10, 0};
       m.screen.size = {64, 48};
       m.files.AddFile(kFolder + "s.jpg", EncodeJpeg({.width = 40, .height = 30, .app1Segments = {ExifBlock(6)}}));
       Record(m, "gone.jpg", "2001-01-01");
     },
     "",
     Then(kWindows10Entries, {Set(kGeneral, "LastWallpaper"), Set(kGeneral, "LastDate"), Set(kGeneral, "LastHour"),
      Set(kGeneral, "LastScreens"), Set(kDesktop, "WallpaperStyle"), Set(kDesktop, "TileWallpaper")})},
    {"new-day run on N with Windows 10 filling the screen with a photo", Kind::N,
     [](MemoryPlatform& m) {
       Register(m, Kind::N);
       m.version.number = {10, 0};
       m.screen.size = {64, 48};
       m.files.AddFile(kFolder + "f.jpg", EncodeJpeg({90, 60}));
       Record(m, "gone.jpg", "2001-01-01");
     },
     "",
     Then(kWindows10Entries, {Set(kGeneral, "LastWallpaper"), Set(kGeneral, "LastDate"), Set(kGeneral, "LastHour"),
      Set(kGeneral, "LastScreens"), Set(kDesktop, "WallpaperStyle"), Set(kDesktop, "TileWallpaper")})},
    {"new-day run on N with Windows 10 across two monitors", Kind::N,
     [](MemoryPlatform& m) {
       Register(m, Kind::N);
       m.version.number = {10, 0};
       m.screen.size = {64, 48};
       m.screen.monitors = {{0, 0, 64, 48, true}, {-30, 4, 30, 40, false}};
       m.files.AddFile(kFolder + "a.jpg", EncodeJpeg({40, 30}));
       PngPicture png{.width = 30, .height = 40, .colour = kRgb};
       png.samples.assign(30 * 40 * 3, 90);
       m.files.AddFile(kFolder + "c.png", EncodePng(png));
       Record(m, "gone.jpg", "2001-01-01");
     },
     "",
     Then(kWindows10Entries, {Set(kGeneral, "LastWallpaper"), Set(kGeneral, "LastDate"), Set(kGeneral, "LastHour"),
      Set(kGeneral, "LastScreens"), Set(kGeneral, "LastWallpaper2"), Set(kDesktop, "WallpaperStyle"),
      Set(kDesktop, "TileWallpaper")})},
    {"new-day run on N with a PNG", Kind::N,
     [](MemoryPlatform& m) {
       Register(m, Kind::N);
       PngPicture png{.width = 40, .height = 30, .colour = kGreyAlpha, .interlaced = true};
       png.samples.assign(40 * 30 * 2, 128);
       m.files.AddFile(kFolder + "a.png", EncodePng(png));
       Record(m, "b.png", "2001-01-01");
     },
     "",
     {Set(kDesktop, "Wallpaper"), Set(kGeneral, "LastWallpaper"), Set(kGeneral, "LastDate"),
      Set(kDesktop, "WallpaperStyle")}},
    {"new-day run on N with a WebP picture", Kind::N,
     [](MemoryPlatform& m) {
       Register(m, Kind::N);
       m.files.AddFile(kFolder + "c.webp", EncodeWebp(40, 30, Rgba(40 * 30 * 4, 128), WebpKind::Lossy, true));
       Record(m, "a.jpg", "2001-01-01");
     },
     "",
     {Set(kDesktop, "Wallpaper"), Set(kGeneral, "LastWallpaper"), Set(kGeneral, "LastDate"),
      Set(kDesktop, "WallpaperStyle")}},
    {"new-day run on N with a turned picture the system decodes, with alpha", Kind::N,
     [](MemoryPlatform& m) {
       Register(m, Kind::N);
       m.decoders.claimedExtensions = {".heic,.heif"};
       m.files.AddFile(kFolder + "c.heic", EncodeFakePicture({40, 30, 6, true, Bytes(40 * 30 * 4, 128)}));
       Record(m, "a.jpg", "2001-01-01");
     },
     "",
     {Set(kDesktop, "Wallpaper"), Set(kGeneral, "LastWallpaper"), Set(kGeneral, "LastDate"),
      Set(kDesktop, "WallpaperStyle")}},
    {"uninstall on N of both entries", Kind::N,
     [](MemoryPlatform& m) {
       Register(m, Kind::N);
       m.registry.SetString(kHkcu, layout::kRunKey, layout::kAutostartValue, "\"" + kExe + "\"");
       Record(m, "a.jpg", "2001-01-01");
     },
     "",
     {Delete(kUserRun, "Quellar"), Delete(kRun, "Quellar"), kInstallerRemoved,
      Delete(kGeneral, "LastDate"), Delete(kGeneral, "LastWallpaper")}},
    {"install on N over another copy's per-user entry", Kind::N,
     [](MemoryPlatform& m) {
       TwoPictures(m);
       m.registry.SetString(kHkcu, layout::kRunKey, layout::kAutostartValue, kOtherCopy);
     },
     "",
     {Set(kRun, "Quellar"), Set(kInstaller, "InstalledBy"), Delete(kUserRun, "Quellar"), Set(kDesktop, "Wallpaper"),
      Set(kGeneral, "LastWallpaper"),
      Set(kGeneral, "LastDate"), Set(kDesktop, "WallpaperStyle")}},
    {"install on V", Kind::V,
     [](MemoryPlatform& m) {
       TwoPictures(m);
       Record(m, "a.jpg", "2001-01-01");
     },
     "",
     {Set(kRunServices, "Quellar"), Set(kDesktop, "Wallpaper"), Delete(kGeneral, "BackupWallpaper"),
      Delete(kGeneral, "WallpaperFileTime"), Delete(kGeneral, "LastDate"), Delete(kGeneral, "LastWallpaper")}},
    {"new-day run on V with a bitmap", Kind::V, VNewDayWith("b.bmp", Bitmap24(40, 30)), "", Then(kVNewChoice, kVBitmapDay)},
    {"new-day run on V with a device-independent bitmap", Kind::V, VNewDayWith("b.dib", Bitmap24(40, 30)), "",
     Then(kVNewChoice, kVBitmapDay)},
    {"new-day run on V with a JPEG", Kind::V,
     [](MemoryPlatform& m) {
       VNewDayWith("a.jpe", EncodeJpeg({40, 30}))(m);
       m.registry.SetString(kHklm, layout::kRunKey, layout::kDeferredApplyValue, "x");  // left by a bitmap day
     },
     "", Then(Then({Delete(kRun, "QuellarTemp")}, kVNewChoice), kVActiveDesktop)},
    {"new-day run on V with a GIF", Kind::V, VNewDayWith("a.gif", {'G', 'I', 'F'}), "",
     Then(kVNewChoice, kVActiveDesktop)},
    {"new-day run on V with a PNG", Kind::V, VNewDayWith("a.png", {}), "", Then(kVNewChoice, kVActiveDesktop)},
    {"new-day run on V with a page", Kind::V, VNewDayWith("a.htm", {}), "", Then(kVNewChoice, kVActiveDesktop)},
    {"deferred apply on V", Kind::V,
     [](MemoryPlatform& m) {
       Register(m, Kind::V);
       m.files.AddFile(kFolder + "b.bmp", Bitmap24(40, 30));
       Record(m, "b.bmp", m.clock.today);
       m.registry.SetString(kHklm, layout::kRunKey, layout::kDeferredApplyValue, "\"" + kExe + "\" /temp");
     },
     "/temp", {Delete(kRun, "QuellarTemp"), Set(kDesktop, "WallpaperStyle")}},
};

// The sweeps count on every machine of a scenario being identical: a replay then repeats the clean
// run step by step up to the refused one, and an index taken from the clean run's log names the
// same step.
std::unique_ptr<MemoryPlatform> MachineFor(const Scenario& s) {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, s.kind, kExe);
  m->files.AddFile(kConvertedPicture, kOldConverted);
  s.setUp(*m);
  // Fixed picks make each replay choose the same picture as the clean run. Left to differ, they
  // could change the order or number of steps.
  m->random.picks = {0, 1, 2, 0, 1, 2};
  return m;
}

// Besides the error box and the main window, this checks that Wallpaper1.bmp is alone in its
// folder, so a conversion that was broken off has left no temporary file there.
void ExpectFailedRun(const MemoryPlatform& m, const std::string& error) {
  ExpectErrorBoxThenMainWindow(m, error);
  EXPECT_EQ(m.files.FilesIn(kLocalAppData + "\\Microsoft\\"), std::vector<std::string>{"Wallpaper1.bmp"});
}

TEST(FaultSweep, ARefusedRegistryWriteOrDeleteEndsTheRunWhereItHappened) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    auto clean = MachineFor(s);
    std::vector<std::string> before;  // the registry before each mutation
    clean->registry.beforeMutation = [&] { before.push_back(clean->registry.Dump()); };
    StartProgram(*clean, s.argument);
    ASSERT_FALSE(clean->shell.windowShown) << clean->shell.messages.at(0).text;
    const std::string cleanEnd = clean->registry.Dump();
    const std::vector<std::string> mutations = clean->registry.mutations;
    ASSERT_EQ(mutations, s.mutations);

    for (size_t k = 0; k < mutations.size(); ++k) {
      SCOPED_TRACE("refused: " + mutations[k]);
      auto m = MachineFor(s);
      m->registry.refusedMutation = static_cast<int>(k);
      StartProgram(*m, s.argument);
      const std::string action = mutations[k].substr(0, mutations[k].find(' '));
      const std::string name = mutations[k].substr(mutations[k].rfind('\\') + 1);
      if (mutations[k] == Set(kRun, "Quellar")) {
        // Refused machine-wide, the entry is written for this user and the run goes on.
        EXPECT_EQ(m->registry.mutations.at(k + 1), Set(kUserRun, "Quellar"));
        EXPECT_EQ(m->registry.String(kHkcu, layout::kRunKey, layout::kAutostartValue), "\"" + kExe + "\"");
        EXPECT_TRUE(m->shell.messages.size() == clean->shell.messages.size() && !m->shell.windowShown);
        continue;
      }
      if (k > 1 && mutations[k - 2] == Set(kRun, "Quellar") && mutations[k] == Delete(kUserRun, "Quellar")) {
        // Another copy's entry that may not be removed stays; the run goes on as without the fault.
        EXPECT_EQ(m->registry.mutations, mutations);
        EXPECT_EQ(m->registry.String(kHkcu, layout::kRunKey, layout::kAutostartValue), kOtherCopy);
        EXPECT_TRUE(m->shell.messages.size() == clean->shell.messages.size() && !m->shell.windowShown);
        continue;
      }
      const bool menuOrInstalledApp =
          std::any_of(std::begin(kQuietKeys), std::end(kQuietKeys),
                      [&](const std::string& key) { return mutations[k].rfind(Set(key, ""), 0) == 0; });
      if (mutations[k] == kInstallerRemoved) {
        // A record left without its entry is harmless: the next install for every user writes its own.
        EXPECT_TRUE(m->shell.messages.size() == clean->shell.messages.size() && !m->shell.windowShown);
        continue;
      }
      if (menuOrInstalledApp) {
        // The desktop menu's entries, Installed apps' and the installer's record are worth less than the
        // picture: the run goes on without a word.
        EXPECT_TRUE(m->shell.messages.size() == clean->shell.messages.size() && !m->shell.windowShown);
        EXPECT_EQ(m->desktop.wallpapers, clean->desktop.wallpapers);
        continue;
      }
      if (m->shell.messages.size() == clean->shell.messages.size() && !m->shell.windowShown) {
        // Only a delete of a value that is not there has nothing to refuse.
        EXPECT_EQ(action, "delete");
        EXPECT_EQ(m->registry.Dump(), cleanEnd);
        continue;
      }
      ExpectFailedRun(*m, action == "set" ? "Failed to set data for '" + name + "'" : "Failed to delete '" + name + "'");
      // The whole registry, the choice record with it.
      EXPECT_EQ(m->registry.Dump(), before[k]);
      // The converted picture is the old one or the complete new one, never a part.
      const Bytes& converted = m->files.Get(kConvertedPicture)->bytes;
      EXPECT_TRUE(converted == kOldConverted || converted == clean->files.Get(kConvertedPicture)->bytes);
    }
  }
}

TEST(FaultSweep, ARefusedFileOperationEndsTheRunAndKeepsThePreviousPicture) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    const std::string recordBefore = RecordOf(*MachineFor(s));
    auto clean = MachineFor(s);
    StartProgram(*clean, s.argument);
    const std::vector<std::string> operations = clean->files.operations;

    for (size_t k = 0; k < operations.size(); ++k) {
      SCOPED_TRACE("refused: " + operations[k]);
      auto m = MachineFor(s);
      m->files.refusedOperation = static_cast<int>(k);
      StartProgram(*m, s.argument);
      const std::string action = operations[k].substr(0, operations[k].find(' '));
      const std::string path = operations[k].substr(action.size() + 1);
      if (path.find("QuellarRound-") != std::string::npos || path.find("QuellarLeftOut-") != std::string::npos ||
          path.find("QuellarHistory-") != std::string::npos || path == kExe) {
        // The choosing round is kept quietly: refused, it only starts afresh. The list of pictures left out
        // then leaves none out, the history offers fewer steps back, and Installed apps shows no size.
        EXPECT_EQ(RecordOf(*m), RecordOf(*clean));
        EXPECT_EQ(MessageTexts(*m), MessageTexts(*clean));
        EXPECT_FALSE(m->shell.windowShown);
        continue;
      }
      const bool openedAgain = std::find(operations.begin() + k + 1, operations.end(), operations[k]) != operations.end();
      if (action == "open" && openedAgain && m->shell.messages.size() == clean->shell.messages.size() &&
          !m->shell.windowShown) {
        // A draw for a monitor's shape reads the picture's header first: refused, the picture suits no
        // monitor, and the run goes on. Only monitors of both shapes read so.
        EXPECT_TRUE(OfBothShapes(m->screen.monitors));
        EXPECT_EQ(m->desktop.wallpapers, clean->desktop.wallpapers);
        continue;
      }
      // The record as before the run: the next run chooses and converts again.
      EXPECT_EQ(RecordOf(*m), recordBefore);
      if (action == "rename") {
        // A ".jpe" that cannot be renamed is decoded under its new name, which is not there.
        ExpectFailedRun(*m, "Cannot open file " + kFolder + "a.jpg.");
        continue;
      }
      const std::string error = action == "open"    ? "Cannot open file " + path + "."
                                : action == "write" || action == "flush" ? "Stream write error."
                                                    : "Cannot create file " + kConvertedPicture + ".";
      ExpectFailedRun(*m, error);
      EXPECT_EQ(m->files.Get(kConvertedPicture)->bytes, kOldConverted);
    }
  }
}

}  // namespace
}  // namespace quellar
