#include "platform/memory/MemoryServices.h"

namespace quellar {

std::vector<Monitor> MemoryScreen::Monitors() {
  if (!monitors.empty()) return monitors;
  return {Monitor{0, 0, size.width, size.height, true}};
}

CodePagePath MemoryProcess::ModuleFileName() {
  using Form = CodePagePath::Form;
  if (moduleNameUnknown) return {"", Form::Unknown};
  if (!moduleNameOutsideCodePage && !moduleNameTooLong) return {moduleFileName, Form::Usable};
  if (!moduleShortPath.empty()) return {moduleShortPath, Form::Usable};
  return {moduleFileName, moduleNameOutsideCodePage ? Form::OutsideCodePage : Form::TooLong};
}

void MemoryDesktop::SetSessionWallpaper(const std::string& path) {
  wallpapers.push_back(path);
  journal.events.push_back("wallpaper " + path);
}

int ScriptedRandom::Next(int n) {
  if (picks.empty()) return 0;
  int pick = picks.front();
  picks.pop_front();
  return pick % n;
}

void MemoryWindowShell::CreateMainWindow(const FormDefinition& definition) {
  if (windowCreated) return;
  windowCreated = true;
  ++windowsCreated;
  form = definition;
}

void MemoryWindowShell::MessageBox(const std::string& text, TextCodePage textCodePage, const std::string& caption,
                                   uint32_t flags) {
  messages.push_back({text, textCodePage, caption, flags});
  journal.events.push_back("message " + text);
}

void MemoryWindowShell::RunMessageLoop(bool showMainWindow) {
  windowShown = showMainWindow;
  if (showMainWindow) journal.events.push_back("window shown");
}

void MemoryRunLock::Acquire(uint32_t milliseconds) {
  waits.push_back(milliseconds);
  if (heldByAHungRun) {
    waited = true;
    return;
  }
  if (earlierRun) {
    waited = true;
    std::function<void()> run = std::move(earlierRun);
    earlierRun = nullptr;
    run();
  }
  held = true;
}

}  // namespace quellar
