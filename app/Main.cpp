#include "app/Main.h"

#include <algorithm>

#include "app/Application.h"
#include "app/AutostartEntries.h"
#include "app/DailyEarlyEnd.h"
#include "app/DailyStarts.h"
#include "app/HeldRunLock.h"
#include "app/InstalledApp.h"
#include "app/LockScreenPicture.h"
#include "app/Texts.h"
#include "core/CommandLine.h"
#include "core/Exception.h"
#include "core/PathText.h"
#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"
#include "picture/PictureLoader.h"
#include "picture/ReplacedFile.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/PictureChoice.h"
#include "wallpaper/RoundState.h"
#include "wallpaper/ScreenPicture.h"
#include "wallpaper/ShellState.h"
#include "wallpaper/StyleRule.h"

namespace quellar {

namespace {

constexpr const char* kAllPictures = "*.bmp;*.jpg;*.jpe;*.dib;*.gif;*.png;*.htm";
// ".jpeg" too: a volume that keeps no short names has no "*.jpe" name for such a file.
constexpr const char* kNMachinePictures = "*.bmp;*.jpg;*.jpe;*.jpeg;*.dib;*.jfif;*.png;*.webp";

// The N machines' patterns, and one for each extension the system's decoders add.
std::string NMachinePictures(const std::vector<std::string>& systemExtensions) {
  std::string mask = kNMachinePictures;
  for (const std::string& extension : systemExtensions) mask += ";*" + extension;
  return mask;
}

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
// Where the conversion goes in the profile folder.
const std::string kConvertedPictureTail = std::string("\\Microsoft\\") + kConvertedPictureName;

// A longer executable name picks a new picture on every run.
constexpr size_t kMaxKeepingNameBytes = 12;

}  // namespace

TMainForm::TMainForm(TApplication& application, Platform& platform)
    : FileListBox1(platform.files, platform.locale, kAllPictures), application(application), platform(platform) {}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
  registry = std::make_unique<TRegistry>(platform.registry);
  TakeExePath();
  DetectMachineKind();
  TakeStartArgument();
  // Only reads, so it neither waits for another run nor keeps one waiting.
  if (startArgument == layout::kShowArgument) {
    ShowPictureFolder();
    Finish();
    return;
  }
  // One run at a time: two programs started at one logon would race for
  // Wallpaper1.bmp. Everything, the choice record too, is read after the
  // earlier run has ended, so the later one keeps the picture it chose.
  const HeldRunLock oneRunAtATime(platform.runLock);
  bitmap = std::make_unique<TBitmap>();
  // An unknown depth counts as true colour: a palette picture on a true-colour
  // screen would throw away most of the picture's colours.
  const int screenBits = platform.screen.BitsPerPixel();
  paletteDisplay = screenBits > 0 && screenBits <= 8;
  if (startArgument == layout::kDailyArgument &&
      TodaysPictureIsShown(platform, *registry, programFolder, kConvertedPictureTail)) {
    Finish();
    return;
  }
  if (ConsumeDeferredApply()) {
    ApplyDeferred();
    Finish();
    return;
  }
  ListPictures();
  if (FileListBox1.Count() == 0 || startArgument == layout::kUninstallArgument) {
    Uninstall();
    Finish();
    return;
  }
  if (RefuseFolderOthersCanChange()) {
    Finish();
    return;
  }
  TakeScreens();
  if (startArgument == layout::kNeverArgument) LeaveOutPictureUnderPointer();
  SelectChoicePictures();
  if (machine == MachineKind::N && (ListsConvertedPictures() || screens.size() > 1)) TakeConvertedPictureFolder();
  if (Register()) {
    if (dailyStarts) KeepDailyStarts(platform, *registry, exePath);
    if (dailyStarts) KeepInstalledApp(platform, *registry, machine, exePath);
    if (hasLockScreenSwitch) KeepLockScreenSwitch(*registry, exePath, LockScreenFollows(platform.registry));
    ChooseDailyPicture();
    ChooseMonitorPictures();
    DerivePictureKind();
    LoadPicture();
    if (machine == MachineKind::V) {
      ApplyOnVMachine();
    } else {
      ApplyOnNMachine();
      if (hasLockScreenSwitch) FollowLockScreen();
    }
  }
  Finish();
}

void TMainForm::HandleNeeded() {
  if (!hasHandle) platform.shell.CreateMainWindow(MainFormDefinition());
  hasHandle = true;
  // N machines list the pictures the choice draws from, once they are known.
  platform.shell.SetListItems(choicePictures.empty() ? FileListBox1.Items() : choicePictures);
}

void TMainForm::DetectMachineKind() {
  registry->SetRootKey(RegistryRoot::LocalMachine);
  registry->OpenKey(layout::kCurrentVersionKey, false);
  machine = registry->ValueExists(layout::kVersionNumberValue) ? MachineKind::V : MachineKind::N;
  registry->CloseKey();
}

void TMainForm::TakeStartArgument() {
  // Elsewhere the task's and the menu's arguments mean nothing, as before them.
  dailyStarts = HasDailyStarts(machine, platform.version.Number());
  hasLockScreenSwitch = HasLockScreenSwitch(machine, platform.version.Number());
  if (dailyStarts) startArgument = CommandLineArgument(platform.process.CommandLine(), 1);
}

bool TMainForm::ConsumeDeferredApply() {
  if (machine == MachineKind::N) {
    systemExtensions = SystemPictureExtensions(platform.decoders.ClaimedExtensions());
    FileListBox1.SetMask(NMachinePictures(systemExtensions));
    return false;
  }
  registry->SetRootKey(RegistryRoot::LocalMachine);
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
// must not register, uninstall or say there are no pictures; nor may one that
// has no path of its own, which would look for pictures in the current folder.
void TMainForm::TakeExePath() {
  const CodePagePath module = platform.process.ModuleFileName();
  if (module.form == CodePagePath::Form::Unknown) throw EModuleNameError();
  if (module.form != CodePagePath::Form::Usable) {
    throw EFolderNameError(ExtractFilePath(module.path, platform.locale), module.form == CodePagePath::Form::TooLong);
  }
  exePath = module.path;
  programFolder = ExtractFilePath(exePath, platform.locale);
}

void TMainForm::ListPictures() {
  // Photo folders are trees (by year, by trip, "Camera Roll"). Past the bound the
  // choice draws from what was listed, so a huge disk cannot stall a logon.
  // The folders and entries read are bounded too: a drive's root or a tree of
  // source code holds far more of them than pictures.
  constexpr TreeBounds kPictureTree{8, 100000, 2000, 6000};
  HandleNeeded();
  if (machine == MachineKind::N) FileListBox1.ListSubfolders(kPictureTree);
  FileListBox1.SetDirectory(programFolder);
}

// Read as the program's own folder is: a profile folder the code page cannot
// spell would otherwise give a path with "?" that no file can be created in.
// Before anything is written, so a run that cannot use it changes nothing.
void TMainForm::TakeConvertedPictureFolder() {
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kShellFoldersKey, false);
  // The save writes a temporary file first: its path too must be one the code
  // page's calls take.
  const CodePagePath folder =
      registry->ReadPath(layout::kLocalAppDataValue, TemporaryPathOf(kConvertedPictureTail).size());
  registry->CloseKey();
  if (folder.form != CodePagePath::Form::Usable) {
    throw EFolderNameError(folder.path + "\\", folder.form == CodePagePath::Form::TooLong);
  }
  convertedPicturePath = folder.path + kConvertedPictureTail;
}

bool TMainForm::ListsConvertedPictures() {
  for (const std::string& name : FileListBox1.Items()) {
    if (ConvertedFormat(KindOf(UpperCaseAscii(FileListBox1.ExtensionOf(name))), machine)) return true;
  }
  return false;
}

// Of the long name, which a name the code page cannot hold is listed without.
std::string TMainForm::PictureExtension() const {
  return UpperCaseAscii(FileListBox1.ExtensionOf(picturePath.substr(programFolder.size())));
}

// Tells the user at the end of a run, after its last read and write: a second
// run, started meanwhile, goes on without waiting for the click.
void TMainForm::TellUser(const char* text, uint32_t flags) {
  platform.runLock.Release();
  application.MessageBox(text, texts::kTitle, flags);
}

void TMainForm::Uninstall() {
  if (machine == MachineKind::N) {
    for (const std::string& path : {RoundStatePath(), LeftOutListPath()}) {
      if (!path.empty()) platform.files.Delete(path);
    }
  }
  if (dailyStarts) RemoveDailyStarts(platform, *registry);
  if (hasLockScreenSwitch) ForgetLockScreen();
  const bool removed = AutostartEntries(*registry, machine).RemoveAll();
  if (dailyStarts) RemoveInstalledApp(*registry);
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kGeneralKey, false);
  registry->DeleteValue(layout::kLastDateValue);
  registry->DeleteValue(layout::kLastWallpaperValue);
  registry->CloseKey();
  ForgetScreens();
  TellUser(removed ? texts::kUninstalled : texts::kCannotInstall);
}

bool TMainForm::Register() {
  // The entry is a command line run at every logon: quoted, so that a path with
  // blanks cannot start C:\Program.exe or the like instead. Any place counts.
  registered = AutostartEntries(*registry, machine).Register(Quoted(exePath));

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
  TellUser(texts::kInstalledNextStart);
  return false;
}

void TMainForm::ChooseDailyPicture() {
  today = platform.clock.TodayShortDate();
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kGeneralKey, false);
  picturePath = registry->ReadString(layout::kLastWallpaperValue);
  // The menu's "next picture" is a new day's choice at once; so is leaving
  // out the primary monitor's picture.
  const bool next = startArgument == layout::kNextArgument || leftOutMonitor == 0;
  const bool keep = !next && ListsPicture(picturePath) && platform.files.FileExists(picturePath) &&
                    ExtractFileName(exePath, platform.locale).size() <= kMaxKeepingNameBytes &&
                    registry->ReadString(layout::kLastDateValue) == today;
  // Only a new day's choice counts for the round, whatever else made this run choose.
  const bool sameDay = RecordedToday();
  registry->CloseKey();
  pictureChanged = !keep || !RecordedPictureCounts();
  if (pictureChanged) ChooseNewPicture(sameDay && !next ? RoundUpdate::LeaveRound : RoundUpdate::CountShown);
  chosenPath = picturePath;
}

// A picture no longer listed (its folder hidden since, or a copy in another
// folder taking over) is chosen afresh: kept, it could be of a kind the run has
// made no room for, and the desktop would be handed no picture at all.
bool TMainForm::ListsPicture(const std::string& path) const {
  const std::vector<std::string>& names = FileListBox1.Items();
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return programFolder + name == path; });
}

void TMainForm::DerivePictureKind() {
  const std::string ext = PictureExtension();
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
    kindText = KindOf(ext);
  }
}

// By the whole extension first: the first letter of one the system's decoders
// claim may be one of the program's own kinds (".jxl", ".dng") or none (".tif").
std::string TMainForm::KindOf(const std::string& upperExtension) const {
  const bool system =
      std::find(systemExtensions.begin(), systemExtensions.end(), upperExtension) != systemExtensions.end();
  return system ? kSystemPictureKind : PictureKind(upperExtension);
}

void TMainForm::LoadPicture() {
  const std::optional<PictureFormat> format = ConvertedFormat(kindText, machine);
  if (!format) return;
  PictureSource source;
  source.path = picturePath;
  source.format = *format;
  // Only JPEG pictures keep the palette form: a PNG or WebP picture is converted
  // to 24 bits on every screen.
  // A picture made for the screen is true colour on every screen.
  source.paletteDisplay = paletteDisplay && *format == PictureFormat::Jpeg &&
                          !MakesPicturesForScreen(machine, platform.version.Number());
  if (*format != PictureFormat::Jpeg) source.background = platform.desktop.BackgroundColour();
  if (*format == PictureFormat::System) {
    source.systemDecoders = &platform.decoders;
    source.formatName = PictureExtension().substr(1);
  }
  // The desktop of V machines shows the JPEG file itself, as stored; on N
  // machines a new choice is converted right after this check.
  Check check = pictureChanged || remake ? Check::BeforeConversion : Check::Whole;
  if (machine == MachineKind::V) check = Check::ShownAsItIs;
  CheckPicture(platform.files, std::move(source), machine == MachineKind::N ? Turn::Upright : Turn::AsStored, *bitmap,
               check);
}

// Only after the picture is renamed, checked and converted: a run that fails
// before leaves the old record, and the next run chooses and converts again
// instead of keeping a choice whose Wallpaper1.bmp was never written.
void TMainForm::RecordChoice() {
  if (!pictureChanged) return;
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kGeneralKey, true);
  registry->WriteString(layout::kLastWallpaperValue, chosenPath);
  registry->WriteString(layout::kLastDateValue, today);
  registry->CloseKey();
  // After the record, so a choice whose run failed on the way is not counted as
  // shown. Quietly: a round that cannot be kept only starts afresh.
  if (roundToSave) SaveRoundState(platform.files, roundStatePath, *roundToSave, FileListBox1.Items(), programFolder);
}

void TMainForm::ApplyOnNMachine() {
  const bool spans = screens.size() > 1;
  const bool converted = spans || ConvertedFormat(kindText, machine).has_value();
  if (converted) picturePath = convertedPicturePath;
  if (spans) {
    if (pictureChanged || remake) SaveAcrossMonitors();
  } else if (kindText == "B" || kindText == "D") {
    LoadBitmapSize(platform.files, picturePath, *bitmap);
  } else if (converted && (pictureChanged || remake)) {
    if (MakesPicturesForScreen(machine, platform.version.Number())) {
      SaveScreenPicture(platform.files, picturePath, *bitmap, platform.screen.Size());
    } else {
      SaveBitmapFile(platform.files, picturePath, *bitmap);
    }
  }
  RecordChoice();
  RecordScreens();
  WriteWallpaperStyle();
  if (!registered) TellUser(texts::kInstalled);
  platform.desktop.SetSessionWallpaper(picturePath);
}

void TMainForm::ApplyOnVMachine() {
  RecordChoice();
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

Layout TMainForm::ChosenLayout() {
  if (screens.size() > 1) return Layout::Span;
  const std::string kind = kindText.substr(0, 1);
  PictureClass picture = PictureClass::Other;
  if (kind == "B" || kind == "D") {
    picture = PictureClass::Bitmap;
  } else if (ConvertedFormat(kind, machine)) {
    picture = PictureClass::Converted;
  }
  return PictureLayout(picture, bitmap->Width(), bitmap->Height(), platform.screen.Size(), machine,
                       platform.version.Number());
}

void TMainForm::WriteWallpaperStyle() {
  const bool ownKey = kindText.size() == 1;
  if (ownKey) registry->OpenKey(layout::kDesktopKey, true);
  const Layout chosen = ChosenLayout();
  registry->WriteString(layout::kWallpaperStyleValue, StyleValue(chosen));
  if (NeedsTilingOff(chosen)) registry->WriteString(layout::kTileWallpaperValue, "0");
  if (ownKey) registry->CloseKey();
}

void TMainForm::Finish() {
  bitmap.reset();
  registry.reset();
  application.ShowMainForm = false;
  application.Terminate();
}

}  // namespace quellar
