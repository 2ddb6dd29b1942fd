#include "platform/memory/MemoryServices.h"

namespace quellar {

void MemoryDesktop::SetSessionWallpaper(const std::string& path) {
  wallpapers.push_back(path);
  journal.events.push_back("wallpaper " + path);
}

int MemoryLocale::CompareText(const std::string& a, const std::string& b) const {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto fold = [](char c) { return static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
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

void MemoryWindowShell::MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  messages.push_back({text, caption, flags});
  journal.events.push_back("message " + text);
}

void MemoryWindowShell::RunMessageLoop(bool showMainWindow) {
  windowShown = showMainWindow;
  if (showMainWindow) journal.events.push_back("window shown");
}

}  // namespace quellar
