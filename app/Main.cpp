#include "app/Main.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "app/DailyEarlyEnd.h"
#include "app/DayChoice.h"
#include "app/HeldRunLock.h"
#include "app/Installation.h"
#include "app/LockScreenRun.h"
#include "app/MenuRuns.h"
#include "app/MonitorWallpapers.h"
#include "app/NMachineWallpaper.h"
#include "app/PictureHistory.h"
#include "app/ProfileFolder.h"
#include "app/RunPicture.h"
#include "app/SharedFolderCheck.h"
#include "app/Texts.h"
#include "app/VMachineWallpaper.h"
#include "picture/Bitmap.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

namespace {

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

}  // namespace

TMainForm::TMainForm(TApplication& application, Platform& platform)
    : FileListBox1(platform.files, platform.locale, kAllPictures), application(application), platform(platform) {}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
  registry = std::make_unique<TRegistry>(platform.registry);
  copy = TakeProgramCopy(platform, *registry);
  command = ReadCommand(platform.process.CommandLine(), copy.machine, copy.version);
  Installation installation(platform, *registry, copy);
  if (StartedByTaskOrMenu(command) && !installation.Started()) {
    // An uninstall elsewhere left this start behind (an administrator's, say,
    // which may not touch other users' tasks and menus): it installs nothing.
    installation.RemoveLeftoverStarts();
  } else if (command == Command::Daily && installation.TurnedOffInStartupSettings()) {
    // The user turned Quellar off in Windows' Startup settings: the task obeys too.
  } else if (command == Command::Show) {
    // Only reads, so it neither waits for another run nor keeps one waiting.
    ShowPictureFolder(platform, *registry, copy);
  } else {
    RunInTurn(installation);
  }
  Finish();
}

void TMainForm::HandleNeeded() {
  if (!hasHandle) platform.shell.CreateMainWindow(MainFormDefinition());
  hasHandle = true;
  // N machines list the pictures the choice draws from, once they are known.
  platform.shell.SetListItems(folder ? folder->Shown() : FileListBox1.Items());
}

void TMainForm::RunInTurn(Installation& installation) {
  // One run at a time: two programs started at one logon would race for
  // Wallpaper1.bmp. Everything, the choice record too, is read after the
  // earlier run has ended, so the later one keeps the picture it chose.
  const HeldRunLock oneRunAtATime(platform.runLock);
  bitmap = std::make_unique<TBitmap>();
  if (command == Command::Daily && TodaysPictureIsShown(platform, *registry, copy.programFolder)) return;
  if (ConsumeDeferredApply()) return ApplyDeferred(platform, *registry, copy, *bitmap);
  ListPictures();
  if (FileListBox1.Count() == 0 || command == Command::Uninstall) return UninstallRun(installation);
  if (RefuseFolderOthersCanChange(installation)) return;
  // After the refusal: both keep the starts, which a folder others can change must not have.
  if (command == Command::Pause) return TurnOverPause(platform, *registry, copy);
  if (command == Command::Hourly) return TurnOverHourly(platform, *registry, copy);
  PictureRun(installation);
}

void TMainForm::PictureRun(Installation& installation) {
  const std::vector<Monitor> screens = TakeScreens(platform, copy);
  std::optional<size_t> leftOutMonitor;
  if (command == Command::Never) leftOutMonitor = LeaveOutPictureUnderPointer(platform, *registry, *folder, screens);
  folder->SelectChoicePictures(platform, *registry);
  // Where there is no step back, nothing changes.
  std::optional<StepBack> back;
  if (command == Command::Previous && !(back = FindStepBack(platform, *registry, *folder))) return;
  const std::vector<std::string> before = ShownPictures(*registry, std::max<size_t>(screens.size(), 1));
  // Before anything is written, so a run that cannot use it changes nothing.
  const bool converts = copy.machine == MachineKind::N && (folder->HoldsConvertedPictures() || screens.size() > 1);
  const std::string convertedPicturePath = converts ? ConvertedPicturePath(*registry) : std::string();

  const bool registered = installation.Keep();
  if (copy.machine == MachineKind::V && !registered) return TellUser(texts::kInstalledNextStart);

  // Monitors of both shapes each draw from the pictures of their own.
  MonitorShapes shapes = ShapesOf(platform, *folder, screens);
  // The menu's "next picture" is a new day's choice at once; so is leaving out
  // the primary monitor's picture.
  const DayChoice day = back ? StepBackDay(platform, copy, back->picturePaths)
                             : ChooseDailyPicture(platform, *registry, copy, *folder, shapes.For(0),
                                                  command == Command::Next || leftOutMonitor == 0);
  const MonitorPictures monitors =
      ChooseMonitorPictures(platform, *registry, *folder, screens, shapes, day, leftOutMonitor, convertedPicturePath);
  const bool newPicture = day.pictureChanged || monitors.remake;
  const RunPicture picture = DerivePictureKind(platform, copy, *folder, day.chosenPath);
  LoadPicture(platform, copy, *folder, picture, *bitmap, newPicture);
  if (copy.machine == MachineKind::V) {
    RecordChoice(platform, *registry, day, *folder);
    return ApplyOnVMachine(platform, *registry, copy, picture, *bitmap, day.pictureChanged);
  }
  const std::string shown = MakeNMachineWallpaper(
      platform, *registry, copy, {*folder, day, picture, screens, monitors, convertedPicturePath}, *bitmap);
  if (copy.HasDailyStarts()) {
    std::vector<std::string> after = {day.chosenPath};
    after.insert(after.end(), monitors.otherPicturePaths.begin(), monitors.otherPicturePaths.end());
    KeepHistory(platform, *registry, *folder, before, after, back);
  }
  if (!registered) TellUser(texts::kInstalled);
  platform.desktop.SetSessionWallpaper(shown);
  // A run that has told the user of its install reads and writes nothing more.
  if (!registered || !copy.HasLockScreenSwitch()) return;
  if (FollowLockScreen(platform, *registry, copy, command == Command::LockScreen, newPicture, shown, screens)) {
    TellUser(texts::kCannotSetLockScreen, kMbOk | kMbIconError);
  }
}

void TMainForm::UninstallRun(Installation& installation) {
  TellUser(installation.Remove() ? texts::kUninstalled : texts::kCannotInstall);
}

bool TMainForm::RefuseFolderOthersCanChange(Installation& installation) {
  // A user's own start runs only as that user; old Windows keeps no access lists.
  if (copy.machine != MachineKind::N || !installation.ForEveryUser()) return false;
  if (!OthersCanReplace(platform.security, copy.exePath, installation.TrustedUser(), platform.locale)) return false;
  installation.Withdraw();
  TellUser(texts::kFolderOthersCanChange, kMbOk | kMbIconError);
  return true;
}

bool TMainForm::ConsumeDeferredApply() {
  if (copy.machine == MachineKind::N) return false;
  registry->SetRootKey(RegistryRoot::LocalMachine);
  registry->OpenKey(layout::kRunKey, false);
  if (!registry->ValueExists(layout::kDeferredApplyValue)) {
    registry->CloseKey();
    return false;
  }
  registry->DeleteValue(layout::kDeferredApplyValue);
  registry->CloseKey();
  return command == Command::DeferredApply;
}

void TMainForm::ListPictures() {
  std::vector<std::string> systemExtensions;
  if (copy.machine == MachineKind::N) {
    systemExtensions = SystemPictureExtensions(platform.decoders.ClaimedExtensions());
    FileListBox1.SetMask(NMachinePictures(systemExtensions));
  }
  // Photo folders are trees (by year, by trip, "Camera Roll"). Past the bound the
  // choice draws from what was listed, so a huge disk cannot stall a logon.
  // The folders and entries read are bounded too: a drive's root or a tree of
  // source code holds far more of them than pictures.
  constexpr TreeBounds kPictureTree{8, 100000, 2000, 6000};
  HandleNeeded();
  if (copy.machine == MachineKind::N) FileListBox1.ListSubfolders(kPictureTree);
  FileListBox1.SetDirectory(copy.programFolder);
  folder = std::make_unique<PictureFolder>(FileListBox1, copy, std::move(systemExtensions));
}

// Tells the user at the end of a run, after its last read and write: a second
// run, started meanwhile, goes on without waiting for the click.
void TMainForm::TellUser(const char* text, uint32_t flags) {
  platform.runLock.Release();
  application.MessageBox(text, texts::kTitle, flags);
}

void TMainForm::Finish() {
  bitmap.reset();
  registry.reset();
  application.ShowMainForm = false;
  application.Terminate();
}

}  // namespace quellar
