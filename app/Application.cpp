/*
 * Creates the main window, turns what its creation handler throws into an error box, and hands the
 * message loop, quit request and message boxes to the platform's shell.
 */
#include "app/Application.h"

#include <exception>
#include <new>

#include "app/Main.h"
#include "core/Exception.h"

namespace quellar {

TApplication::TApplication(Platform& platform) : platform(platform) {}

TApplication::~TApplication() = default;

void TApplication::CreateForm() {
  // Outside the try block: an exception from the constructor itself leaves CreateForm.
  mainForm = std::make_unique<TMainForm>(*this, platform);
  try {
    mainForm->FormCreate();
  } catch (const Exception& e) {
    ShowException(e.Message());
  } catch (const std::bad_alloc&) {
    // Must stand before std::exception, its base class, which would otherwise catch it and show
    // what() instead.
    ShowException(EOutOfMemory().Message());
  } catch (const std::exception& e) {
    // A fault of the program's own: shown like any error, never a silent end.
    ShowException(e.what());
  }
  mainForm->HandleNeeded();
}

void TApplication::Run() { platform.shell.RunMessageLoop(ShowMainForm); }

void TApplication::Terminate() { platform.shell.PostQuit(); }

void TApplication::MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  platform.shell.MessageBox(text, TextCodePage::Cp936, caption, flags);
}

void TApplication::ShowException(const std::string& message) {
  platform.shell.MessageBox(ErrorBoxText(message), TextCodePage::System, Title, kMbOk | kMbIconError);
}

std::string ErrorBoxText(const std::string& message) {
  // Unsigned, so that bytes from 0x80 up compare above '.': "a?" becomes "a?.", while "a!" stays.
  if (!message.empty() && static_cast<uint8_t>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace quellar
