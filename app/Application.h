#pragma once
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace quellar {

class Exception;
class TMainForm;

// The application object: title, main window, message loop, message boxes.
class TApplication {
 public:
  explicit TApplication(Platform& platform);
  ~TApplication();

  void Initialize() {}
  // Creates the main window; its creation handler runs once, and an error it
  // raises is shown in the error box instead of propagating.
  void CreateForm();
  // Shows the main window when ShowMainForm is still on, then runs until quit.
  void Run();
  void Terminate();

  // `text` is one of the program's own CP936 texts.
  void MessageBox(const std::string& text, const std::string& caption, uint32_t flags);
  // The message may carry paths, in the system's code page.
  void ShowException(const std::string& message);

  std::string Title;
  bool ShowMainForm = true;

 private:
  Platform& platform;
  std::unique_ptr<TMainForm> mainForm;
};

// The error box's text: a full stop is added unless the message is empty or its
// last byte sorts at or before ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace quellar
