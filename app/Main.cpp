#include "app/Main.h"

#include "app/Application.h"
#include "app/Texts.h"
#include "core/CommandLine.h"
#include "core/Exception.h"
#include "core/PathText.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/Bitmap.h"
#include "wallpaper/BitmapFile.h"
#include "wallpaper/PictureLoader.h"
#include "wallpaper/PictureChoice.h"
#include "wallpaper/ShellState.h"
#include "wallpaper/StyleRule.h"

namespace quellar {

namespace {

constexpr const char* kAllPictures = "*.bmp;*.jpg;*.jpe;*.dib;*.gif;*.png;*.htm";
constexpr const char* kNMachinePictures = "*.bmp;*.jpg;*.jpe;*.dib;*.jfif;*.png;*.webp";

FormDefinition MainFormDefinition() {
  FormDefinition form;
  form.bounds = {192, 107, 206, 178};
  form.caption = texts::kTitle;
  form.fontName = texts::kFontName;
  form.fontHeight = -12;
  form.listBounds = {24, 24, 145, 97};
  form.listItemHeight = 12;
  return form;
}

constexpr const char* kConvertedPictureName = "Wallpaper1.bmp";

// A longer executable name picks a new picture on every run.
constexpr size_t kMaxKeepingNameBytes = 12;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

TMainForm::TMainForm(TApplication& application, Platform& platform)
    : FileListBox1(platform.files, platform.locale, kAllPictures), application(application), platform(platform) {}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
  bitmap = std::make_unique<TBitmap>();
  // An unknown depth counts as true colour: a palette picture on a true-colour
  // screen would throw away most of the picture's colours.
  const int screenBits = platform.screen.BitsPerPixel();
  paletteDisplay = screenBits > 0 && screenBits <= 8;
  registry = std::make_unique<TRegistry>(platform.registry);
  TakeExePath();
  DetectMachineKind();
  if (ConsumeDeferredApply()) {
    ApplyDeferred();
    Finish();
    return;
  }
  ListPictures();
  if (FileListBox1.Count() == 0) {
    Uninstall();
  } else if (Register()) {
    ChooseDailyPicture();
    DerivePictureKind();
    LoadPicture();
    if (machine == MachineKind::V) {
      ApplyOnVMachine();
    } else {
      ApplyOnNMachine();
    }
  }
  Finish();
}

void TMainForm::HandleNeeded() {
  if (!hasHandle) platform.shell.CreateMainWindow(MainFormDefinition());
  hasHandle = true;
  platform.shell.SetListItems(FileListBox1.Items());
}

void TMainForm::DetectMachineKind() {
  registry->SetRootKey(RegistryRoot::LocalMachine);
  registry->OpenKey(layout::kCurrentVersionKey, false);
  machine = registry->ValueExists(layout::kVersionNumberValue) ? MachineKind::V : MachineKind::N;
  registry->CloseKey();
}

bool TMainForm::ConsumeDeferredApply() {
  if (machine == MachineKind::N) {
    FileListBox1.SetMask(kNMachinePictures);
    return false;
  }
  registry->OpenKey(layout::kRunKey, false);
  if (!registry->ValueExists(layout::kDeferredApplyValue)) {
    registry->CloseKey();
    return false;
  }
  registry->DeleteValue(layout::kDeferredApplyValue);
  registry->CloseKey();
  return CommandLineArgument(platform.process.CommandLine(), 1) == layout::kDeferredApplyArgument;
}

// Before anything is written or deleted: a run that cannot spell its own folder
// must not register, uninstall or say there are no pictures.
void TMainForm::TakeExePath() {
  const ModulePath module = platform.process.ModuleFileName();
  if (!module.exact) throw EFolderNameError(ExtractFilePath(module.path, platform.locale));
  exePath = module.path;
  programFolder = ExtractFilePath(exePath, platform.locale);
}

void TMainForm::ListPictures() {
  HandleNeeded();
  FileListBox1.SetDirectory(programFolder);
  runKey = machine == MachineKind::V ? layout::kRunServicesKey : layout::kRunKey;
}

void TMainForm::Uninstall() {
  bool removed = RemoveAutostartEntry(runKey);
  if (machine == MachineKind::N) {
    registry->SetRootKey(RegistryRoot::CurrentUser);
    removed = RemoveAutostartEntry(layout::kRunKey) || removed;
  }
  application.MessageBox(removed ? texts::kUninstalled : texts::kCannotInstall, texts::kTitle, kMbOk);

  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kGeneralKey, false);
  registry->DeleteValue(layout::kLastDateValue);
  registry->DeleteValue(layout::kLastWallpaperValue);
  registry->CloseKey();
}

bool TMainForm::RemoveAutostartEntry(const std::string& key) {
  registry->OpenKey(key, false);
  const bool present = registry->ValueExists(layout::kAutostartValue);
  // A refused delete raises: a standard user cannot remove an administrator's
  // entry and must not be told it is gone.
  if (present) registry->DeleteValue(layout::kAutostartValue);
  registry->CloseKey();
  return present;
}

bool TMainForm::EntryHolds(const std::string& key, const std::string& command) {
  registry->OpenKey(key, false);
  const bool holds = registry->ReadString(layout::kAutostartValue) == command;
  registry->CloseKey();
  return holds;
}

bool TMainForm::AutostartEntryHolds(const std::string& command) {
  if (EntryHolds(runKey, command)) return true;
  if (machine == MachineKind::V) return false;
  registry->SetRootKey(RegistryRoot::CurrentUser);
  return EntryHolds(layout::kRunKey, command);
}

void TMainForm::WriteAutostartEntry(const std::string& command) {
  registry->SetRootKey(RegistryRoot::LocalMachine);
  registry->OpenKey(runKey, false);
  try {
    registry->WriteString(layout::kAutostartValue, command);
    registry->CloseKey();
    return;
  } catch (const ERegistryException&) {
    // A start that is not elevated may not write below HKEY_LOCAL_MACHINE; on
    // N machines logon also runs the user's own entry, which every user may write.
    if (machine == MachineKind::V) throw;
  }
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kRunKey, true);
  registry->WriteString(layout::kAutostartValue, command);
  registry->CloseKey();
}

bool TMainForm::Register() {
  // The entry is a command line run at every logon: quoted, so that a path with
  // blanks cannot start C:\Program.exe or the like instead.
  const std::string autostartCommand = Quoted(exePath);
  registered = AutostartEntryHolds(autostartCommand);
  if (!registered) WriteAutostartEntry(autostartCommand);

  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kDesktopKey, true);
  registry->WriteString(layout::kWallpaperValue, "");
  registry->CloseKey();

  registry->OpenKey(layout::kGeneralKey, false);
  if (machine == MachineKind::V) {
    registry->DeleteValue(layout::kBackupWallpaperValue);
    registry->DeleteValue(layout::kWallpaperFileTimeValue);
  }
  if (registered) {
    registry->CloseKey();
    return true;
  }
  registry->DeleteValue(layout::kLastDateValue);
  registry->DeleteValue(layout::kLastWallpaperValue);
  registry->CloseKey();
  if (machine == MachineKind::N) return true;
  application.MessageBox(texts::kInstalledNextStart, texts::kTitle, kMbOk);
  return false;
}

void TMainForm::ChooseDailyPicture() {
  const std::string today = platform.clock.TodayShortDate();
  registry->OpenKey(layout::kGeneralKey, true);
  picturePath = registry->ReadString(layout::kLastWallpaperValue);
  const bool keep = platform.files.FileExists(picturePath) &&
                    ExtractFileName(exePath, platform.locale).size() <= kMaxKeepingNameBytes &&
                    registry->ReadString(layout::kLastDateValue) == today;
  pictureChanged = !keep;
  if (pictureChanged) {
    platform.random.Seed(platform.clock.UtcMillisecondsOfDay());
    picturePath = programFolder + PickPictureName(FileListBox1.Items(), programFolder, picturePath, platform.random);
    registry->WriteString(layout::kLastWallpaperValue, picturePath);
    registry->WriteString(layout::kLastDateValue, today);
  }
  registry->CloseKey();
}

void TMainForm::DerivePictureKind() {
  const std::string ext = UpperCaseAscii(ExtractFileExt(picturePath, platform.locale));
  // Renaming a file known only by its short name would replace the user's own
  // long name with the short one.
  if (machine == MachineKind::V && ext == ".JPE" && !platform.files.KnownByShortNameOnly(picturePath)) {
    // The shell of these machines shows no ".jpe" wallpaper. The record keeps the
    // old name, so the next run finds it missing and chooses again.
    const std::string oldPath = picturePath;
    picturePath = ChangeFileExt(picturePath, ".jpg", platform.locale);
    platform.files.Rename(oldPath, picturePath);
    kindText = "J";
  } else {
    kindText = PictureKind(ext);
  }
}

void TMainForm::LoadPicture() {
  const std::optional<PictureFormat> format = ConvertedFormat(kindText, machine);
  if (!format) return;
  PictureSource source;
  source.path = picturePath;
  source.format = *format;
  // Only JPEG pictures keep the palette form: a PNG or WebP picture is converted
  // to 24 bits on every screen.
  source.paletteDisplay = paletteDisplay && *format == PictureFormat::Jpeg;
  if (*format != PictureFormat::Jpeg) source.background = platform.desktop.BackgroundColour();
  // The desktop of V machines shows the JPEG file itself, as stored.
  CheckPicture(platform.files, std::move(source), machine == MachineKind::N ? Turn::Upright : Turn::AsStored, *bitmap);
}

void TMainForm::ApplyOnNMachine() {
  const bool converted = ConvertedFormat(kindText, machine).has_value();
  if (converted) {
    registry->OpenKey(layout::kShellFoldersKey, false);
    const std::string folder = registry->ReadString(layout::kLocalAppDataValue) + "\\Microsoft\\";
    registry->CloseKey();
    picturePath = folder + kConvertedPictureName;
  }
  if (kindText == "B" || kindText == "D") {
    LoadBitmapSize(platform.files, picturePath, *bitmap);
  } else if (converted && pictureChanged) {
    SaveBitmapFile(platform.files, picturePath, *bitmap);
  }
  WriteWallpaperStyle();
  if (!registered) application.MessageBox(texts::kInstalled, texts::kTitle, kMbOk);
  platform.desktop.SetSessionWallpaper(picturePath);
}

void TMainForm::ApplyOnVMachine() {
  if (kindText == "B" || kindText == "D") {
    registry->OpenKey(layout::kExplorerKey, true);
    registry->WriteBinaryData(layout::kShellStateValue, ShellStateRecord(false));
    registry->CloseKey();
    // The shell applies bitmaps only through the system call, which the next
    // start makes (see ApplyDeferred).
    registry->SetRootKey(RegistryRoot::LocalMachine);
    registry->OpenKey(layout::kRunKey, true);
    registry->WriteString(layout::kDeferredApplyValue,
                          Quoted(exePath) + " " + layout::kDeferredApplyArgument);
    registry->CloseKey();
    return;
  }
  registry->OpenKey(layout::kComponentsKey, true);
  registry->WriteInteger(layout::kGeneralFlagsValue, 1);
  registry->CloseKey();
  registry->OpenKey(layout::kExplorerKey, true);
  registry->WriteBinaryData(layout::kShellStateValue, ShellStateRecord(true));
  registry->CloseKey();
  if (!pictureChanged) return;
  WriteWallpaperStyle();
  registry->OpenKey(layout::kGeneralKey, true);
  kindText += "1";  // redirects the style into the general key just opened
  WriteWallpaperStyle();
  registry->WriteString(layout::kWallpaperValue, picturePath);
  registry->CloseKey();
}

void TMainForm::ApplyDeferred() {
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kGeneralKey, false);
  picturePath = registry->ReadString(layout::kLastWallpaperValue);
  registry->CloseKey();
  kindText = "B";
  LoadBitmapSize(platform.files, picturePath, *bitmap);
  WriteWallpaperStyle();
  platform.desktop.SetSessionWallpaper(picturePath);
}

void TMainForm::WriteWallpaperStyle() {
  const bool ownKey = kindText.size() == 1;
  if (ownKey) registry->OpenKey(layout::kDesktopKey, true);
  // Every converted picture is styled by its decoded size, as a JPEG one is.
  const char kind = ConvertedFormat(kindText, machine) ? 'J' : kindText.empty() ? '\0' : kindText[0];
  registry->WriteString(layout::kWallpaperStyleValue,
                        WallpaperStyle(kind, bitmap->Width(), bitmap->Height(), platform.screen.Size()));
  if (ownKey) registry->CloseKey();
}

void TMainForm::Finish() {
  bitmap.reset();
  registry.reset();
  application.ShowMainForm = false;
  application.Terminate();
}

}  // namespace quellar
