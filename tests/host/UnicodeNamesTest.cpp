// Whole runs with names the code page cannot hold: pictures listed under their
// short names or left out, the program's own folder and the converted picture's
// folder by their short paths or not at all, and the code page each shown text
// is in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "PictureFixtures.h"
#include "TestMachine.h"
#include "app/Texts.h"

namespace quellar {
namespace {

using namespace quellar::testing;
using Form = CodePagePath::Form;

// Test names are UTF-8; "Å", "ã" and "Ł" have no form in code page 936.
const std::string kFolder = "C:\\Pics\\";
const std::string kExe = kFolder + "Quellar.exe";
const std::string kAlesund = "\xC3\x85lesund";

enum class Spelling { Representable, ShortOnly, None };

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> General(MemoryPlatform& m, const char* name) {
  return m.registry.String(kHkcu, layout::kGeneralKey, name);
}

// A picture named `longName`, its only one, in a folder the program is registered in.
void SetUpPicture(MemoryPlatform& m, Kind kind, Spelling spelling, const std::string& longName,
                  const std::string& shortName) {
  SetUpMachine(m, kind, kExe);
  Register(m, kind);
  const bool bitmap = longName.substr(longName.size() - 4) == ".bmp";
  MemoryFileSystem::File& file = m.files.AddFile(kFolder + longName, bitmap ? Bitmap24(40, 30) : EncodeJpeg({40, 30}));
  file.nameOutsideCodePage = spelling != Spelling::Representable;
  if (spelling == Spelling::ShortOnly) file.shortName = shortName;
}

struct NameCase {
  const char* name;
  Kind kind;
  std::string longName;  // the name the user gave
  Spelling spelling;
  std::string listed;    // the name the program lists and records; none when empty
  std::string fileAfter;  // the picture's name in the folder after the run
  // N: the path handed to the system. V: the shell's "Wallpaper" value for a
  // JPEG, or the path the next start (the deferred apply) hands to the system
  // for a bitmap.
  std::string wallpaper = {};
};

const std::string kLeftOut;

TEST(UnicodeNames, APictureIsChosenAndAppliedUnderTheNameItIsListedUnder) {
  const NameCase cases[] = {
      {.name = "N, JPEG", .kind = Kind::N, .longName = "Oslo.jpg", .spelling = Spelling::Representable,
       .listed = "Oslo.jpg", .fileAfter = "Oslo.jpg", .wallpaper = kConvertedPicture},
      {.name = "N, JPEG by its short name", .kind = Kind::N, .longName = kAlesund + ".jpg",
       .spelling = Spelling::ShortOnly, .listed = "ALESUN~1.JPG", .fileAfter = kAlesund + ".jpg",
       .wallpaper = kConvertedPicture},
      {.name = "N, JPEG without a short name", .kind = Kind::N, .longName = kAlesund + ".jpg",
       .spelling = Spelling::None, .listed = kLeftOut, .fileAfter = kAlesund + ".jpg"},
      {.name = "N, .jpe", .kind = Kind::N, .longName = "Oslo.jpe", .spelling = Spelling::Representable,
       .listed = "Oslo.jpe", .fileAfter = "Oslo.jpe", .wallpaper = kConvertedPicture},
      {.name = "N, .jpe by its short name", .kind = Kind::N, .longName = kAlesund + ".jpe",
       .spelling = Spelling::ShortOnly, .listed = "ALESUN~1.JPE", .fileAfter = kAlesund + ".jpe",
       .wallpaper = kConvertedPicture},
      {.name = "N, .jpe without a short name", .kind = Kind::N, .longName = kAlesund + ".jpe",
       .spelling = Spelling::None, .listed = kLeftOut, .fileAfter = kAlesund + ".jpe"},
      {.name = "N, bitmap", .kind = Kind::N, .longName = "Oslo.bmp", .spelling = Spelling::Representable,
       .listed = "Oslo.bmp", .fileAfter = "Oslo.bmp", .wallpaper = "C:\\Pics\\Oslo.bmp"},
      {.name = "N, bitmap by its short name", .kind = Kind::N, .longName = kAlesund + ".bmp",
       .spelling = Spelling::ShortOnly, .listed = "ALESUN~1.BMP", .fileAfter = kAlesund + ".bmp",
       .wallpaper = "C:\\Pics\\ALESUN~1.BMP"},
      {.name = "N, bitmap without a short name", .kind = Kind::N, .longName = kAlesund + ".bmp",
       .spelling = Spelling::None, .listed = kLeftOut, .fileAfter = kAlesund + ".bmp"},
      {.name = "V, JPEG", .kind = Kind::V, .longName = "Oslo.jpg", .spelling = Spelling::Representable,
       .listed = "Oslo.jpg", .fileAfter = "Oslo.jpg", .wallpaper = "C:\\Pics\\Oslo.jpg"},
      {.name = "V, JPEG by its short name", .kind = Kind::V, .longName = kAlesund + ".jpg",
       .spelling = Spelling::ShortOnly, .listed = "ALESUN~1.JPG", .fileAfter = kAlesund + ".jpg",
       .wallpaper = "C:\\Pics\\ALESUN~1.JPG"},
      {.name = "V, JPEG without a short name", .kind = Kind::V, .longName = kAlesund + ".jpg",
       .spelling = Spelling::None, .listed = kLeftOut, .fileAfter = kAlesund + ".jpg"},
      // Only a name the program can write is renamed from ".jpe".
      {.name = "V, .jpe renamed", .kind = Kind::V, .longName = "Oslo.jpe", .spelling = Spelling::Representable,
       .listed = "Oslo.jpe", .fileAfter = "Oslo.jpg", .wallpaper = "C:\\Pics\\Oslo.jpg"},
      {.name = "V, .jpe by its short name, kept", .kind = Kind::V, .longName = kAlesund + ".jpe",
       .spelling = Spelling::ShortOnly, .listed = "ALESUN~1.JPE", .fileAfter = kAlesund + ".jpe",
       .wallpaper = "C:\\Pics\\ALESUN~1.JPE"},
      {.name = "V, .jpe without a short name", .kind = Kind::V, .longName = kAlesund + ".jpe",
       .spelling = Spelling::None, .listed = kLeftOut, .fileAfter = kAlesund + ".jpe"},
      {.name = "V, bitmap", .kind = Kind::V, .longName = "Oslo.bmp", .spelling = Spelling::Representable,
       .listed = "Oslo.bmp", .fileAfter = "Oslo.bmp", .wallpaper = "C:\\Pics\\Oslo.bmp"},
      {.name = "V, bitmap by its short name", .kind = Kind::V, .longName = kAlesund + ".bmp",
       .spelling = Spelling::ShortOnly, .listed = "ALESUN~1.BMP", .fileAfter = kAlesund + ".bmp",
       .wallpaper = "C:\\Pics\\ALESUN~1.BMP"},
      {.name = "V, bitmap without a short name", .kind = Kind::V, .longName = kAlesund + ".bmp",
       .spelling = Spelling::None, .listed = kLeftOut, .fileAfter = kAlesund + ".bmp"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform m;
    SetUpPicture(m, c.kind, c.spelling, c.longName, c.listed);

    StartProgram(m);

    EXPECT_EQ(Sorted(m.files.FilesIn(kFolder)), Sorted({c.fileAfter, "Quellar.exe"}));
    if (c.listed == kLeftOut) {
      // Nothing the program can name: the folder has no pictures for it.
      EXPECT_EQ(m.shell.listItems, std::vector<std::string>{});
      EXPECT_EQ(MessageTexts(m), std::vector<std::string>{texts::kUninstalled});
      continue;
    }
    EXPECT_EQ(m.shell.listItems, std::vector<std::string>{c.listed});
    EXPECT_EQ(MessageTexts(m), std::vector<std::string>{});
    EXPECT_EQ(General(m, layout::kLastWallpaperValue), kFolder + c.listed);
    if (c.kind == Kind::N) {
      EXPECT_EQ(m.desktop.wallpapers, std::vector<std::string>{c.wallpaper});
    } else if (c.longName.substr(c.longName.size() - 4) == ".bmp") {
      StartProgram(m, "/temp");
      EXPECT_EQ(m.desktop.wallpapers, std::vector<std::string>{c.wallpaper});
    } else {
      EXPECT_EQ(m.registry.String(kHkcu, layout::kGeneralKey, layout::kWallpaperValue), c.wallpaper);
    }
    EXPECT_EQ(MessageTexts(m), std::vector<std::string>{});
  }
}

TEST(UnicodeNames, APictureKnownByItsShortNameIsKeptAllDay) {
  for (Kind kind : {Kind::N, Kind::V}) {
    for (const auto& [longName, shortName] :
         {std::pair<std::string, std::string>{kAlesund + ".jpe", "ALESUN~1.JPE"}, {kAlesund + ".jpg", "ALESUN~1.JPG"}}) {
      SCOPED_TRACE(shortName);
      MemoryPlatform m;
      SetUpPicture(m, kind, Spelling::ShortOnly, longName, shortName);
      m.files.AddFile(kFolder + "b.jpg", EncodeJpeg({40, 30}));
      StartProgram(m);  // picks entry 0
      ASSERT_EQ(General(m, layout::kLastWallpaperValue), kFolder + shortName);

      m.random.picks = {1, 1};  // what a new choice would take
      StartProgram(m);
      StartProgram(m);

      EXPECT_EQ(General(m, layout::kLastWallpaperValue), kFolder + shortName);
      EXPECT_TRUE(m.files.Exists(kFolder + longName));
      EXPECT_TRUE(m.shell.messages.empty());
    }
  }
}

// The program in "C:\São Paulo\", which the code page spells "C:\S?o Paulo\".
const std::string kUtf8Folder = "C:\\S\xC3\xA3o Paulo";
const std::string kLossyFolder = "C:\\S?o Paulo\\";
const std::string kShortFolder = "C:\\SOPAUL~1\\";
// A folder whose path the code page holds but the A functions cannot open.
const std::string kLongFolder = "C:\\" + std::string(250, 'x');
const std::string kShortLongFolder = "C:\\XXXXXX~1\\";
const std::string kOtherEntry = "\"C:\\Elsewhere\\Quellar.exe\"";

// Quellar.exe in "C:\São Paulo\", which has a short name only when `shortName` says so.
void PlaceProgramInSaoPaulo(MemoryPlatform& m, bool shortName) {
  m.files.AddFolder(kUtf8Folder);
  MemoryFileSystem::File& folder = *m.files.Lookup(kUtf8Folder);
  folder.nameOutsideCodePage = true;
  if (shortName) folder.shortName = "SOPAUL~1";
  m.files.AddFile(kUtf8Folder + "\\Quellar.exe");
  m.process.moduleFileName = kLossyFolder + "Quellar.exe";
  m.process.moduleNameOutsideCodePage = true;
  if (shortName) m.process.moduleShortPath = kShortFolder + "Quellar.exe";
}

// Quellar.exe in kLongFolder, which has a short name only when `shortName` says so.
void PlaceProgramInALongPath(MemoryPlatform& m, bool shortName) {
  m.files.AddFolder(kLongFolder);
  if (shortName) m.files.Lookup(kLongFolder)->shortName = "XXXXXX~1";
  m.files.AddFile(kLongFolder + "\\Quellar.exe");
  m.process.moduleFileName = kLongFolder + "\\Quellar.exe";
  m.process.moduleNameTooLong = true;
  if (shortName) m.process.moduleShortPath = kShortLongFolder + "Quellar.exe";
}

struct FolderCase {
  const char* name;
  Kind kind;
  std::function<void(MemoryPlatform&)> place;
  std::string pictureFolder;  // where the pictures go (the long path, UTF-8)
  bool pictures;
  bool entryBefore;  // an entry of an earlier installation elsewhere
  std::vector<std::string> messages;
  std::optional<std::string> entryAfter;
  std::string recordFolder = {};  // the folder the record names; none when empty
};

const std::string kOutsideCodePage =
    "Cannot use folder " + kLossyFolder + " because the system code page cannot hold its name.";
const std::string kTooLong = "Cannot use folder " + kLongFolder + "\\ because its path is too long.";
const std::string kNoOwnPath = "Cannot find the program's own folder.";

TEST(UnicodeNames, TheProgramsOwnFolderGoesByItsShortPathOrStopsTheRunBeforeAnyChange) {
  const std::string shortEntry = "\"" + kShortFolder + "Quellar.exe\"";
  const std::string shortLongEntry = "\"" + kShortLongFolder + "Quellar.exe\"";
  const auto saoPaulo = [](bool shortName) { return [=](MemoryPlatform& m) { PlaceProgramInSaoPaulo(m, shortName); }; };
  const auto longPath = [](bool shortName) { return [=](MemoryPlatform& m) { PlaceProgramInALongPath(m, shortName); }; };
  const auto noPath = [](MemoryPlatform& m) { m.process.moduleNameUnknown = true; };
  const FolderCase cases[] = {
      {.name = "N installs by the short path", .kind = Kind::N, .place = saoPaulo(true), .pictureFolder = kUtf8Folder,
       .pictures = true, .entryBefore = false, .messages = {texts::kInstalled}, .entryAfter = shortEntry,
       .recordFolder = kShortFolder},
      {.name = "V installs by the short path", .kind = Kind::V, .place = saoPaulo(true), .pictureFolder = kUtf8Folder,
       .pictures = true, .entryBefore = false, .messages = {texts::kInstalledNextStart}, .entryAfter = shortEntry},
      {.name = "N uninstalls by the short path", .kind = Kind::N, .place = saoPaulo(true), .pictureFolder = kUtf8Folder,
       .pictures = false, .entryBefore = true, .messages = {texts::kUninstalled}, .entryAfter = std::nullopt},
      {.name = "N without short names", .kind = Kind::N, .place = saoPaulo(false), .pictureFolder = kUtf8Folder,
       .pictures = true, .entryBefore = true, .messages = {kOutsideCodePage}, .entryAfter = kOtherEntry},
      {.name = "N without short names or pictures", .kind = Kind::N, .place = saoPaulo(false),
       .pictureFolder = kUtf8Folder, .pictures = false, .entryBefore = true, .messages = {kOutsideCodePage},
       .entryAfter = kOtherEntry},
      {.name = "N without short names or entry", .kind = Kind::N, .place = saoPaulo(false),
       .pictureFolder = kUtf8Folder, .pictures = false, .entryBefore = false, .messages = {kOutsideCodePage},
       .entryAfter = std::nullopt},
      {.name = "V without short names", .kind = Kind::V, .place = saoPaulo(false), .pictureFolder = kUtf8Folder,
       .pictures = true, .entryBefore = true, .messages = {kOutsideCodePage}, .entryAfter = kOtherEntry},
      // A path the code page holds but the A functions cannot open goes the same way.
      {.name = "N installs from a long path by its short one", .kind = Kind::N, .place = longPath(true),
       .pictureFolder = kLongFolder, .pictures = true, .entryBefore = true, .messages = {texts::kInstalled},
       .entryAfter = shortLongEntry, .recordFolder = kShortLongFolder},
      {.name = "N in a long path without a short one", .kind = Kind::N, .place = longPath(false),
       .pictureFolder = kLongFolder, .pictures = true, .entryBefore = true, .messages = {kTooLong},
       .entryAfter = kOtherEntry},
      // Without its own path the program would search the current folder.
      {.name = "N without its own path", .kind = Kind::N, .place = noPath, .pictureFolder = "C:\\Pictures",
       .pictures = true, .entryBefore = true, .messages = {kNoOwnPath}, .entryAfter = kOtherEntry},
      {.name = "N without its own path or pictures", .kind = Kind::N, .place = noPath, .pictureFolder = "C:\\Pictures",
       .pictures = false, .entryBefore = true, .messages = {kNoOwnPath}, .entryAfter = kOtherEntry},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform m;
    SetUpMachine(m, c.kind, kExe);
    c.place(m);
    // The current folder holds pictures too: a run that searched it would find them.
    m.files.AddFile("C:\\Pictures\\cwd.jpg", EncodeJpeg({40, 30}));
    m.files.SetCurrentDirectory("C:\\Pictures");
    if (c.pictures) m.files.AddFile(c.pictureFolder + "\\sea.jpg", EncodeJpeg({40, 30}));
    const std::string runKey = RunKeyOf(c.kind);
    if (c.entryBefore) m.registry.SetString(kHklm, runKey, layout::kAutostartValue, kOtherEntry);
    m.registry.SetString(kHkcu, layout::kGeneralKey, layout::kLastDateValue, "2001-01-01");
    m.registry.SetString(kHklm, layout::kRunKey, layout::kDeferredApplyValue, kOtherEntry + " /temp");
    const std::string registryBefore = m.registry.Dump();

    StartProgram(m);

    EXPECT_EQ(MessageTexts(m), c.messages);
    EXPECT_EQ(m.registry.String(kHklm, runKey, layout::kAutostartValue), c.entryAfter);
    if (m.shell.windowShown) {
      ExpectErrorBoxThenMainWindow(m, c.messages.back());
      // Nothing written or deleted: not even the one-shot entry of V machines.
      EXPECT_EQ(m.registry.Dump(), registryBefore);
      EXPECT_EQ(m.registry.mutations, std::vector<std::string>{});
      continue;
    }
    for (const ShownMessage& shown : m.shell.messages) EXPECT_EQ(shown.textCodePage, TextCodePage::Cp936);
    EXPECT_EQ(m.shell.listItems, std::vector<std::string>(c.pictures ? 1 : 0, "sea.jpg"));
    if (!c.recordFolder.empty()) {
      EXPECT_EQ(General(m, layout::kLastWallpaperValue), c.recordFolder + "sea.jpg");
      EXPECT_EQ(m.desktop.wallpapers, std::vector<std::string>{kConvertedPicture});
    }
  }
}

TEST(UnicodeNames, TheLogonRunFromTheShortPathKeepsTheDaysPictureQuietly) {
  MemoryPlatform m;
  SetUpMachine(m, Kind::N, kExe);
  PlaceProgramInSaoPaulo(m, true);
  m.files.AddFile(kUtf8Folder + "\\a.jpg", EncodeJpeg({40, 30}));
  m.files.AddFile(kUtf8Folder + "\\b.jpg", EncodeJpeg({40, 30}));
  // Started by hand from the long path, then by the system from the entry's short one.
  StartProgram(m);
  const std::optional<std::string> chosen = General(m, layout::kLastWallpaperValue);
  m.process = MemoryProcess();
  m.process.moduleFileName = kShortFolder + "Quellar.exe";
  m.random.picks = {0, 1, 0, 1};  // a new choice would differ from the record

  StartProgram(m);

  EXPECT_EQ(MessageTexts(m), std::vector<std::string>{texts::kInstalled});  // from the first run only
  EXPECT_EQ(General(m, layout::kLastWallpaperValue), chosen);
  EXPECT_EQ(m.desktop.wallpapers, std::vector<std::string>(2, kConvertedPicture));
}

// "Local AppData" in a profile the code page cannot spell: C:\Users\Łukasz.
const std::string kUtf8Profile = "C:\\Users\\\xC5\x81ukasz";
const std::string kLossyLocal = "C:\\Users\\?ukasz\\AppData\\Local";
const std::string kShortLocal = "C:\\Users\\UKASZ~1\\AppData\\Local";
const std::string kLongLocal = "C:\\Users\\" + std::string(240, 'l') + "\\AppData\\Local";
const std::string kShortLongLocal = "C:\\Users\\LLLLLL~1\\AppData\\Local";

struct ProfileCase {
  const char* name;
  Kind kind;
  std::string profile;     // the profile folder, UTF-8
  std::string shortName = {};  // its short name; none when empty
  std::string lossyLocal;  // "Local AppData" as the code page's calls read it
  Form why;                // why the A functions cannot open that
  std::string picture = {};  // the folder's only picture; none when empty
  std::vector<std::string> messages = {};
  std::string converted = {};  // where Wallpaper1.bmp is written; nowhere when empty
  std::vector<std::string> wallpapers = {};
};

const std::string kOutsideCodePageLocal =
    "Cannot use folder " + kLossyLocal + "\\ because the system code page cannot hold its name.";
const std::string kTooLongLocal = "Cannot use folder " + kLongLocal + "\\ because its path is too long.";

TEST(UnicodeNames, TheConvertedPicturesFolderGoesByItsShortPathOrStopsTheRunBeforeAnyChange) {
  const ProfileCase cases[] = {
      {.name = "N, by the short path", .kind = Kind::N, .profile = kUtf8Profile, .shortName = "UKASZ~1",
       .lossyLocal = kLossyLocal, .why = Form::OutsideCodePage, .picture = "sea.jpg", .messages = {},
       .converted = kShortLocal + "\\Microsoft\\Wallpaper1.bmp",
       .wallpapers = {kShortLocal + "\\Microsoft\\Wallpaper1.bmp"}},
      {.name = "N, a long path by the short one", .kind = Kind::N, .profile = "C:\\Users\\" + std::string(240, 'l'),
       .shortName = "LLLLLL~1", .lossyLocal = kLongLocal, .why = Form::TooLong, .picture = "sea.jpg", .messages = {},
       .converted = kShortLongLocal + "\\Microsoft\\Wallpaper1.bmp",
       .wallpapers = {kShortLongLocal + "\\Microsoft\\Wallpaper1.bmp"}},
      {.name = "N, no short path", .kind = Kind::N, .profile = kUtf8Profile, .lossyLocal = kLossyLocal,
       .why = Form::OutsideCodePage, .picture = "sea.jpg", .messages = {kOutsideCodePageLocal}},
      {.name = "N, a long path and no short one", .kind = Kind::N, .profile = "C:\\Users\\" + std::string(240, 'l'),
       .lossyLocal = kLongLocal, .why = Form::TooLong, .picture = "sea.jpg", .messages = {kTooLongLocal}},
      // A folder of bitmaps alone converts nothing and does not need it.
      {.name = "N, no short path, a bitmap", .kind = Kind::N, .profile = kUtf8Profile, .lossyLocal = kLossyLocal,
       .why = Form::OutsideCodePage, .picture = "sea.bmp", .messages = {},
       .wallpapers = {kFolder + "sea.bmp"}},
      // An uninstall and V machines do not use it.
      {.name = "N, no short path, uninstall", .kind = Kind::N, .profile = kUtf8Profile, .lossyLocal = kLossyLocal,
       .why = Form::OutsideCodePage, .messages = {texts::kUninstalled}},
      {.name = "V, no short path", .kind = Kind::V, .profile = kUtf8Profile, .lossyLocal = kLossyLocal,
       .why = Form::OutsideCodePage, .picture = "sea.jpg", .messages = {}},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform m;
    SetUpMachine(m, c.kind, kExe);
    Register(m, c.kind);
    m.files.AddFolder(c.profile);
    MemoryFileSystem::File& profile = *m.files.Lookup(c.profile);
    profile.nameOutsideCodePage = c.why == Form::OutsideCodePage;
    profile.shortName = c.shortName;
    m.files.AddFolder(c.profile + "\\AppData\\Local\\Microsoft");
    const std::string shortLocal = c.shortName.empty() ? "" : "C:\\Users\\" + c.shortName + "\\AppData\\Local";
    m.registry.SetPathBeyondCodePage(kHkcu, layout::kShellFoldersKey, layout::kLocalAppDataValue, c.lossyLocal, c.why,
                                     shortLocal);
    if (!c.picture.empty()) {
      m.files.AddFile(kFolder + c.picture, c.picture == "sea.bmp" ? Bitmap24(40, 30) : EncodeJpeg({40, 30}));
    }
    RecordChoice(m, "C:\\Old\\old.jpg", "2001-01-01");
    const std::string registryBefore = m.registry.Dump();

    StartProgram(m);

    EXPECT_EQ(MessageTexts(m), c.messages);
    EXPECT_EQ(m.files.FilesIn(c.profile + "\\AppData\\Local\\Microsoft\\"),
              std::vector<std::string>(c.converted.empty() ? 0 : 1, "Wallpaper1.bmp"));
    if (!c.converted.empty()) {
      EXPECT_EQ(m.files.Get(c.converted)->bytes.size(), 54u + 40 * 3 * 30);
    }
    EXPECT_EQ(m.desktop.wallpapers, c.wallpapers);
    if (m.shell.windowShown) {
      ExpectErrorBoxThenMainWindow(m, c.messages.back());
      EXPECT_EQ(m.registry.Dump(), registryBefore);
      EXPECT_EQ(m.registry.mutations, std::vector<std::string>{});
      EXPECT_EQ(m.files.operations, std::vector<std::string>{});
    }
  }
}

// The unlock's early end compares the session's wallpaper with the path the run
// handed over, the short one, not with the lossy long form.
TEST(UnicodeNames, TheUnlockEndsEarlyWhereTheProfileFolderGoesByItsShortPath) {
  MemoryPlatform m;
  SetUpMachine(m, Kind::N, kExe);
  Register(m, Kind::N);
  m.version.number = {10, 0};
  m.files.AddFolder(kUtf8Profile);
  m.files.Lookup(kUtf8Profile)->nameOutsideCodePage = true;
  m.files.Lookup(kUtf8Profile)->shortName = "UKASZ~1";
  m.files.AddFolder(kUtf8Profile + "\\AppData\\Local\\Microsoft");
  m.registry.SetPathBeyondCodePage(kHkcu, layout::kShellFoldersKey, layout::kLocalAppDataValue, kLossyLocal,
                                   Form::OutsideCodePage, kShortLocal);
  m.files.AddFile(kFolder + "sea.jpg", EncodeJpeg({40, 30}));
  StartProgram(m);
  ASSERT_EQ(m.desktop.wallpapers, std::vector<std::string>{kShortLocal + "\\Microsoft\\Wallpaper1.bmp"});
  m.files.operations.clear();
  StartProgram(m, "/daily");
  EXPECT_EQ(m.desktop.wallpapers.size(), 1u);
  EXPECT_TRUE(m.files.operations.empty());
}

// The save first writes "\Microsoft\Wallpaper1.bmp.tmp", 29 characters more
// than the folder, and the code page's calls take fewer than 260.
TEST(UnicodeNames, AProfileFolderTooLongForTheTemporaryFileStopsTheRunBeforeAnyChange) {
  const struct {
    size_t length;  // of the "Local AppData" path
    bool fits;
  } cases[] = {{230, true}, {231, false}, {259, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string prefix = "C:\\Users\\";
    const std::string suffix = "\\AppData\\Local";
    const std::string local = prefix + std::string(c.length - prefix.size() - suffix.size(), 'p') + suffix;
    MemoryPlatform m;
    SetUpMachine(m, Kind::N, kExe);
    Register(m, Kind::N);
    m.registry.SetString(kHkcu, layout::kShellFoldersKey, layout::kLocalAppDataValue, local);
    m.files.AddFolder(local + "\\Microsoft");
    m.files.AddFile(kFolder + "sea.jpg", EncodeJpeg({40, 30}));
    const std::string registryBefore = m.registry.Dump();

    StartProgram(m);

    if (c.fits) {
      EXPECT_EQ(MessageTexts(m), std::vector<std::string>{});
      EXPECT_EQ(m.desktop.wallpapers, std::vector<std::string>{local + "\\Microsoft\\Wallpaper1.bmp"});
      continue;
    }
    ExpectErrorBoxThenMainWindow(m, "Cannot use folder " + local + "\\ because its path is too long.");
    EXPECT_EQ(m.registry.Dump(), registryBefore);
    EXPECT_EQ(m.files.operations, std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace quellar
