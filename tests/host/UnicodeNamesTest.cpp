// Whole runs with names the code page cannot hold: pictures listed under their
// short names or left out, the program's own folder by its short path or not
// at all, and the code page each shown text is in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "PictureFixtures.h"
#include "TestMachine.h"
#include "app/Texts.h"

namespace quellar {
namespace {

using namespace quellar::testing;

// Test names are UTF-8; "Å" and "ã" have no form in code page 936.
const std::string kFolder = "C:\\Pics\\";
const std::string kExe = kFolder + "Quellar.exe";

enum class Spelling { Representable, ShortOnly, None };

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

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
  Spelling spelling;
  std::string stem;        // of the name the user gave
  std::string listedStem;  // of the name the program lists and records
};

TEST(UnicodeNames, APictureIsChosenAndAppliedUnderTheNameItIsListedUnder) {
  const NameCase names[] = {
      {Spelling::Representable, "Oslo", "Oslo"},
      {Spelling::ShortOnly, "\xC3\x85lesund", "ALESUN~1"},
      {Spelling::None, "\xC3\x85lesund", ""},
  };
  for (const std::string ext : {".jpg", ".jpe", ".bmp"}) {
    const std::string upper = Upper(ext);
    for (Kind kind : {Kind::N, Kind::V}) {
      for (const NameCase& name : names) {
        const std::string longName = name.stem + ext;
        const std::string listed = name.listedStem.empty() ? ""
                                   : name.listedStem + (name.spelling == Spelling::ShortOnly ? upper : ext);
        SCOPED_TRACE(longName + (kind == Kind::N ? " on N" : " on V") + ", listed as " + listed);
        MemoryPlatform m;
        SetUpPicture(m, kind, name.spelling, longName, listed);

        StartProgram(m);

        if (listed.empty()) {
          // Nothing the program can name: the folder has no pictures for it.
          EXPECT_EQ(m.shell.listItems, std::vector<std::string>{});
          EXPECT_EQ(MessageTexts(m), std::vector<std::string>{texts::kUninstalled});
          EXPECT_TRUE(m.files.Exists(kFolder + longName));
          continue;
        }
        EXPECT_EQ(m.shell.listItems, std::vector<std::string>{listed});
        EXPECT_EQ(MessageTexts(m), std::vector<std::string>{});
        EXPECT_EQ(General(m, layout::kLastWallpaperValue), kFolder + listed);
        // Only a name the program can write is renamed from ".jpe" (on V machines).
        const bool renamed = kind == Kind::V && upper == ".JPE" && name.spelling == Spelling::Representable;
        const std::string applied = renamed ? kFolder + name.stem + ".jpg" : kFolder + listed;
        EXPECT_EQ(Sorted(m.files.FilesIn(kFolder)), Sorted({renamed ? "Oslo.jpg" : longName, "Quellar.exe"}));
        if (kind == Kind::N) {
          EXPECT_EQ(m.desktop.wallpapers, std::vector<std::string>{upper == ".BMP" ? applied : kConvertedPicture});
        } else if (upper == ".BMP") {
          // The next start applies it through the recorded name.
          StartProgram(m, "/temp");
          EXPECT_EQ(m.desktop.wallpapers, std::vector<std::string>{applied});
        } else {
          EXPECT_EQ(m.registry.String(kHkcu, layout::kGeneralKey, layout::kWallpaperValue), applied);
        }
        EXPECT_EQ(MessageTexts(m), std::vector<std::string>{});
      }
    }
  }
}

TEST(UnicodeNames, APictureKnownByItsShortNameIsKeptAllDay) {
  for (Kind kind : {Kind::N, Kind::V}) {
    for (const std::string ext : {".jpe", ".jpg"}) {
      SCOPED_TRACE(ext);
      const std::string shortName = "ALESUN~1" + Upper(ext);
      MemoryPlatform m;
      SetUpPicture(m, kind, Spelling::ShortOnly, "\xC3\x85lesund" + ext, shortName);
      m.files.AddFile(kFolder + "b.jpg", EncodeJpeg({40, 30}));
      StartProgram(m);  // picks entry 0
      ASSERT_EQ(General(m, layout::kLastWallpaperValue), kFolder + shortName);

      m.random.picks = {1, 1};  // what a new choice would take
      StartProgram(m);
      StartProgram(m);

      EXPECT_EQ(General(m, layout::kLastWallpaperValue), kFolder + shortName);
      EXPECT_TRUE(m.files.Exists(kFolder + "\xC3\x85lesund" + ext));
      EXPECT_TRUE(m.shell.messages.empty());
    }
  }
}

// The program in "C:\São Paulo\", which the code page spells "C:\S?o Paulo\".
const std::string kUtf8Folder = "C:\\S\xC3\xA3o Paulo";
const std::string kLossyFolder = "C:\\S?o Paulo\\";
const std::string kShortFolder = "C:\\SOPAUL~1\\";
const std::string kOtherEntry = "\"C:\\Elsewhere\\Quellar.exe\"";

// Quellar.exe in that folder, which has a short name only when `spelling` says so.
void PlaceProgramInSaoPaulo(MemoryPlatform& m, Spelling spelling) {
  m.files.AddFolder(kUtf8Folder);
  MemoryFileSystem::File& folder = *m.files.Lookup(kUtf8Folder);
  folder.nameOutsideCodePage = true;
  if (spelling == Spelling::ShortOnly) folder.shortName = "SOPAUL~1";
  m.files.AddFile(kUtf8Folder + "\\Quellar.exe");
  m.process.moduleFileName = kLossyFolder + "Quellar.exe";
  m.process.moduleNameOutsideCodePage = true;
  if (spelling == Spelling::ShortOnly) m.process.moduleShortPath = kShortFolder + "Quellar.exe";
}

struct FolderCase {
  const char* name;
  Kind kind;
  Spelling spelling;
  bool pictures;
  bool entryBefore;  // an entry of an earlier installation elsewhere
  std::vector<std::string> messages;
  std::optional<std::string> entryAfter;
};

TEST(UnicodeNames, TheProgramsOwnFolderGoesByItsShortPathOrStopsTheRunBeforeAnyChange) {
  const std::string shortEntry = "\"" + kShortFolder + "Quellar.exe\"";
  const std::string error = "Cannot use folder " + kLossyFolder + " because the system code page cannot hold its name.";
  const FolderCase cases[] = {
      {"N installs by the short path", Kind::N, Spelling::ShortOnly, true, false, {texts::kInstalled}, shortEntry},
      {"V installs by the short path", Kind::V, Spelling::ShortOnly, true, false, {texts::kInstalledNextStart}, shortEntry},
      {"N uninstalls by the short path", Kind::N, Spelling::ShortOnly, false, true, {texts::kUninstalled}, std::nullopt},
      {"N without short names", Kind::N, Spelling::None, true, true, {error}, kOtherEntry},
      {"N without short names or pictures", Kind::N, Spelling::None, false, true, {error}, kOtherEntry},
      {"N without short names or entry", Kind::N, Spelling::None, false, false, {error}, std::nullopt},
      {"V without short names", Kind::V, Spelling::None, true, true, {error}, kOtherEntry},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform m;
    SetUpMachine(m, c.kind, kExe);
    PlaceProgramInSaoPaulo(m, c.spelling);
    if (c.pictures) m.files.AddFile(kUtf8Folder + "\\sea.jpg", EncodeJpeg({40, 30}));
    const std::string runKey = RunKeyOf(c.kind);
    if (c.entryBefore) m.registry.SetString(kHklm, runKey, layout::kAutostartValue, kOtherEntry);
    m.registry.SetString(kHkcu, layout::kGeneralKey, layout::kLastDateValue, "2001-01-01");
    m.registry.SetString(kHklm, layout::kRunKey, layout::kDeferredApplyValue, kOtherEntry + " /temp");

    StartProgram(m);

    EXPECT_EQ(MessageTexts(m), c.messages);
    EXPECT_EQ(m.registry.String(kHklm, runKey, layout::kAutostartValue), c.entryAfter);
    if (c.spelling == Spelling::None) {
      ExpectErrorBoxThenMainWindow(m, error);
      // Nothing written or deleted: not even the one-shot entry of V machines.
      EXPECT_EQ(General(m, layout::kLastDateValue), "2001-01-01");
      EXPECT_TRUE(m.registry.String(kHklm, layout::kRunKey, layout::kDeferredApplyValue).has_value());
      EXPECT_FALSE(m.registry.String(kHkcu, layout::kRunKey, layout::kAutostartValue).has_value());
      EXPECT_FALSE(m.registry.String(kHkcu, layout::kDesktopKey, layout::kWallpaperValue).has_value());
      continue;
    }
    for (const ShownMessage& shown : m.shell.messages) EXPECT_EQ(shown.textCodePage, TextCodePage::Cp936);
    EXPECT_FALSE(m.shell.windowShown);
    EXPECT_EQ(m.shell.listItems, std::vector<std::string>(c.pictures ? 1 : 0, "sea.jpg"));
    if (c.kind == Kind::N && c.pictures) {
      EXPECT_EQ(General(m, layout::kLastWallpaperValue), kShortFolder + "sea.jpg");
      EXPECT_EQ(m.desktop.wallpapers, std::vector<std::string>{kConvertedPicture});
    }
  }
}

TEST(UnicodeNames, TheLogonRunFromTheShortPathKeepsTheDaysPictureQuietly) {
  MemoryPlatform m;
  SetUpMachine(m, Kind::N, kExe);
  PlaceProgramInSaoPaulo(m, Spelling::ShortOnly);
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

}  // namespace
}  // namespace quellar
