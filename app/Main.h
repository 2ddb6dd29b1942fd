#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/FileListBox.h"
#include "platform/Platform.h"
#include "wallpaper/PictureChoice.h"
#include "wallpaper/StyleRule.h"

namespace quellar {

class TApplication;
class TBitmap;
class TRegistry;

// A registry key whose "Quellar" value logon runs start.
struct AutostartPlace {
  RegistryRoot root;
  const char* key;
  bool createKey;  // the key is made when missing, rather than taken as refused
};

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
  // True when this is the deferred-apply run.
  bool ConsumeDeferredApply();
  void ListPictures();
  // Where Wallpaper1.bmp goes (N machines); raises when the code page's calls cannot use it.
  void TakeConvertedPictureFolder();
  // A folder of bitmaps alone needs no profile folder.
  bool ListsConvertedPictures();
  void Uninstall();
  // "Quellar" at `place`; empty when it or its key is missing.
  std::string ReadAutostartEntry(const AutostartPlace& place);
  // Deletes "Quellar" at `place`; true when it was there. A refused delete raises.
  bool RemoveAutostartEntry(const AutostartPlace& place);
  // Into the first place that does not refuse it; past the machine-wide place
  // only while that holds no entry.
  void WriteAutostartEntry(const std::string& command);
  // One logon run per user: while the machine-wide place holds an entry, the
  // user's own goes, whatever it starts (where its delete is allowed).
  void TakeOver();
  // True when the run goes on to choose and apply a picture.
  bool Register();
  // Decides today's picture; RecordChoice writes it down.
  void ChooseDailyPicture();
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
  // Wallpaper1.bmp over all monitors, each its own picture.
  void SaveAcrossMonitors();
  // "LastScreens" and the other monitors' pictures, once the file work is done.
  void RecordScreens();
  // Uninstalling: those records go with the choice.
  void ForgetScreens();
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
  // N machines: the extensions of the pictures the system's decoders open.
  std::vector<std::string> systemExtensions;
  std::string exePath;
  std::string programFolder;
  std::string convertedPicturePath;
  // Machine-wide first, then on N machines the user's own.
  std::vector<AutostartPlace> autostartPlaces;
  bool registered = false;
  bool pictureChanged = false;
  std::string today;
  std::string chosenPath;  // as recorded: before any ".jpe" rename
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
