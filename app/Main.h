// app/: the run's story, told by TMainForm::FormCreate, and the steps it takes.
#pragma once
#include <memory>
#include <string>

#include "app/Command.h"
#include "app/FileListBox.h"
#include "app/PictureFolder.h"
#include "app/ProgramCopy.h"
#include "platform/Platform.h"

namespace quellar {

class Installation;
class TApplication;
class TBitmap;
class TRegistry;

// The main window. Its creation handler is the whole job of a run: it reads
// what the start asks (a logon, the user's task, an entry of the desktop's
// menu, the removal) and tells that command's run.
class TMainForm {
 public:
  TMainForm(TApplication& application, Platform& platform);
  ~TMainForm();

  void FormCreate();
  // Gives the window its screen handle (hidden) and shows the list in it.
  void HandleNeeded();

  TFileListBox FileListBox1;

 private:
  // The runs that change something, one at a time.
  void RunInTurn(Installation& installation);
  // A logon, the task's run and the menu's runs that change the picture.
  void PictureRun(Installation& installation);
  // No pictures, or Installed apps' removal.
  void UninstallRun(Installation& installation);
  // True when this copy starts, or would start, for every user from a folder
  // that others can change: the install for every user is then withdrawn.
  bool RefuseFolderOthersCanChange(Installation& installation);
  // V machines: true when this is the start a bitmap day planted. N machines:
  // the picture list takes the system decoders' kinds too.
  bool ConsumeDeferredApply();
  void ListPictures();
  // Releases the run lock, then shows `text`; nothing is read or written after
  // but what the caller hands the desktop.
  void TellUser(const char* text, uint32_t flags = kMbOk);
  void Finish();

  TApplication& application;
  Platform& platform;
  bool hasHandle = false;

  // The run's working values.
  std::unique_ptr<TRegistry> registry;
  std::unique_ptr<TBitmap> bitmap;
  ProgramCopy copy;
  Command command = Command::Logon;
  // Once the pictures are listed.
  std::unique_ptr<PictureFolder> folder;
};

}  // namespace quellar
