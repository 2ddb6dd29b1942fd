#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quellar {

enum MessageBoxFlags : uint32_t {
  kMbOk = 0x00,
  kMbIconError = 0x10,
};

// The code page a shown text is written in: the program's own texts are CP936 on
// every system; texts that carry paths are in the system's code page.
enum class TextCodePage { Cp936, System };

struct Rect {
  int left, top, width, height;
};

// What the main window looks like; the shell turns it into a real window.
struct FormDefinition {
  Rect bounds;
  std::string caption;   // CP936
  std::string fontName;  // CP936
  int fontHeight;        // negative: character height in pixels
  Rect listBounds;
  int listItemHeight;
};

// The window system as the application object uses it.
class WindowShell {
 public:
  virtual ~WindowShell() = default;
  // Creates the main window and its file list, hidden. Idempotent.
  virtual void CreateMainWindow(const FormDefinition& form) = 0;
  virtual void SetListItems(const std::vector<std::string>& items) = 0;
  // Modal; returns when the user dismisses the box. The caption is CP936.
  virtual void MessageBox(const std::string& text, TextCodePage textCodePage, const std::string& caption,
                          uint32_t flags) = 0;
  virtual void PostQuit() = 0;
  // Shows the main window when asked, then processes messages until quit or until
  // the main window is closed.
  virtual void RunMessageLoop(bool showMainWindow) = 0;
  // Opens the folder of the file `path` in Explorer with the file selected.
  virtual void ShowInFolder(const std::string& path) = 0;
  // Opens `folder` in Explorer.
  virtual void OpenFolder(const std::string& folder) = 0;
};

}  // namespace quellar
