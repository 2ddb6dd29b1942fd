#pragma once
#include <memory>
#include <string>

#include "app/FileListBox.h"
#include "platform/Platform.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

class TApplication;
class TBitmap;
class TRegistry;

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
  // exePath and programFolder; raises when the code page cannot hold them.
  void TakeExePath();
  void DetectMachineKind();
  // True when this is the deferred-apply run.
  bool ConsumeDeferredApply();
  void ListPictures();
  void Uninstall();
  // Deletes "Quellar" under `key` below the current root; true when it was there.
  bool RemoveAutostartEntry(const std::string& key);
  // True when "Quellar" under `key` below the current root holds `command`.
  bool EntryHolds(const std::string& key, const std::string& command);
  // True when an entry that logon runs holds `command`: the machine-wide one, or
  // on N machines the user's own.
  bool AutostartEntryHolds(const std::string& command);
  // Machine-wide; on N machines the user's own entry where that is refused.
  void WriteAutostartEntry(const std::string& command);
  // True when the run goes on to choose and apply a picture.
  bool Register();
  void ChooseDailyPicture();
  void DerivePictureKind();
  void LoadPicture();
  void ApplyOnNMachine();
  void ApplyOnVMachine();
  void ApplyDeferred();
  // Writes "WallpaperStyle" for the bitmap's size: into "Control Panel\desktop"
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
  std::string exePath;
  std::string programFolder;
  std::string runKey;
  bool registered = false;
  bool pictureChanged = false;
  std::string picturePath;
  std::string kindText;
};

}  // namespace quellar
