// app/: the run's story, told by TMainForm::FormCreate, and the steps it takes.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FileListBox.h"
#include "platform/Platform.h"
#include "wallpaper/ChoosingRound.h"
#include "wallpaper/PictureChoice.h"
#include "wallpaper/StyleRule.h"
#include "wallpaper/ThemeFolders.h"

namespace quellar {

class TApplication;
class TBitmap;
class TRegistry;

// Whether a new choice counts as shown in the choosing round (N machines).
enum class RoundUpdate { CountShown, LeaveRound };

// The main window. Its creation handler is the whole job of a run.
class TMainForm {
 public:
  TMainForm(TApplication& application, Platform& platform);
  ~TMainForm();

  void FormCreate();
  // Gives the window its screen handle (hidden) and shows the list in it.
  void HandleNeeded();

  TFileListBox FileListBox1;

 private:
  // exePath and programFolder; raises when the code page's calls cannot use them.
  void TakeExePath();
  void DetectMachineKind();
  // The run's argument where the task's and the menu's runs exist (see HasDailyStarts).
  void TakeStartArgument();
  // True when this is the deferred-apply run.
  bool ConsumeDeferredApply();
  void ListPictures();
  // N machines: the pictures of the user's light or dark mode, which the choice
  // draws from and the window lists.
  void SelectChoicePictures();
  // Where Wallpaper1.bmp goes (N machines); raises when the code page's calls cannot use it.
  void TakeConvertedPictureFolder();
  // A folder of bitmaps alone needs no profile folder.
  bool ListsConvertedPictures();
  // The upper-cased extension of picturePath's long name (a listed picture).
  std::string PictureExtension() const;
  // Releases the run lock, then shows `text`; nothing is read or written after.
  void TellUser(const char* text, uint32_t flags = kMbOk);
  void Uninstall();
  // True when this copy starts, or would start, for every user from a folder
  // that others can change: it then removes that start and tells the user.
  bool RefuseFolderOthersCanChange();
  // True when the run goes on to choose and apply a picture.
  bool Register();
  // Decides today's picture; RecordChoice writes it down.
  void ChooseDailyPicture();
  // False when the recorded picture is not among the pictures the choice draws
  // from (a folder of the other mode, the list of pictures left out): the
  // day's picture is then chosen again.
  bool RecordedPictureCounts();
  // `path` is programFolder and one of choicePictures.
  bool IsChoicePicture(const std::string& path) const;
  // The record's date equals today; a record that cannot be read is no date.
  bool RecordedToday();
  // A new choice now, in place of picturePath (the recorded picture on entry),
  // once the pictures are listed and selected. On N machines it is drawn from
  // the pictures the round has not shown yet; with CountShown the round is
  // written with the record.
  void ChooseNewPicture(RoundUpdate update);
  // The round's file of this program folder in the user's profile; empty where
  // the profile folder cannot be used, and the round then starts afresh.
  std::string RoundStatePath();
  // The user's local application-data folder, leaving `room` characters for a
  // name put after it; empty where it cannot be used.
  std::string LocalAppDataFolder(size_t room);
  // `path` is programFolder and a listed picture's name.
  bool ListsPicture(const std::string& path) const;
  void DerivePictureKind();
  std::string KindOf(const std::string& upperExtension) const;
  void LoadPicture();
  // Writes a new choice into the record, once the run's file work is done.
  void RecordChoice();
  void ApplyOnNMachine();
  // N machines with Windows 7 or later: the monitors Wallpaper1.bmp is made for.
  void TakeScreens();
  // After the day's choice: whether Wallpaper1.bmp must be made again for the
  // screens there are now, and each other monitor's picture.
  void ChooseMonitorPictures();
  // The recorded screens are not those the picture would be made for now.
  bool MadeForOtherScreens();
  // The day's picture is converted, but its Wallpaper1.bmp is not there.
  bool ConvertedPictureIsGone();
  // Wallpaper1.bmp over all monitors, each its own picture.
  void SaveAcrossMonitors();
  // "LastScreens" and the other monitors' pictures, once the file work is done.
  void RecordScreens();
  // Uninstalling: those records go with the choice.
  void ForgetScreens();
  // After the wallpaper: the "/lockscreen" run turns the switch over, and while
  // it is on a new picture goes to the lock screen too.
  void FollowLockScreen();
  // Uninstalling: the switch, the choice and the files go.
  void ForgetLockScreen();
  // The user's list of pictures left out, beside the round's file; empty where
  // the profile folder cannot be used.
  std::string LeftOutListPath();
  // "/never": the picture of the monitor under the mouse pointer joins the list,
  // and that monitor gets another picture.
  void LeaveOutPictureUnderPointer();
  // "/show": Explorer opens at the picture of the monitor under the pointer.
  void ShowPictureFolder();
  // The picture recorded for monitor `index` of `screens` (0: the primary); empty when none can be read.
  std::string RecordedPictureOf(size_t index);
  void ApplyOnVMachine();
  void ApplyDeferred();
  // How the desktop shows the run's picture, from the bitmap's size.
  Layout ChosenLayout();
  // Writes "WallpaperStyle" (and "TileWallpaper" where it scales) for the bitmap's size: into "Control Panel\desktop"
  // for a one-character kindText, else into the key the caller has open.
  void WriteWallpaperStyle();
  void Finish();

  TApplication& application;
  Platform& platform;
  bool hasHandle = false;

  // The run's working values.
  std::unique_ptr<TRegistry> registry;
  std::unique_ptr<TBitmap> bitmap;
  bool paletteDisplay = false;
  MachineKind machine = MachineKind::N;
  bool dailyStarts = false;
  bool hasLockScreenSwitch = false;
  std::string startArgument;
  // N machines: the extensions of the pictures the system's decoders open.
  std::vector<std::string> systemExtensions;
  std::string exePath;
  std::string programFolder;
  std::string convertedPicturePath;
  bool registered = false;
  bool pictureChanged = false;
  std::string today;
  std::string chosenPath;  // as recorded: before any ".jpe" rename
  ThemeMode mode = ThemeMode::Light;
  std::vector<std::string> choicePictures;  // N machines
  bool everyPictureCounts = true;           // the mode and the list leave no picture out
  // "/never": the index in `screens` of the monitor whose picture was left out.
  std::optional<size_t> leftOutMonitor;
  std::optional<ChoosingRound> roundToSave;  // a new day's, written with the record
  std::string roundStatePath;
  std::string picturePath;
  std::string kindText;
  // Primary first; empty where pictures are not made for the screen.
  std::vector<Monitor> screens;
  // The pictures of `screens` after the primary.
  std::vector<std::string> otherPicturePaths;
  // A same-day run makes Wallpaper1.bmp again (the screens changed).
  bool remake = false;
};

}  // namespace quellar
