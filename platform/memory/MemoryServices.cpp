/*
 * Answers the program from fields a test fills in, and records what it asks for: wallpapers,
 * messages, lock waits and registered tasks go into lists, and wallpaper changes, message boxes
 * and showing the window also go to the journal. The run lock can play another run inside Acquire,
 * and each message notes whether the lock was held.
 */
#include "platform/memory/MemoryServices.h"

#include <utility>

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
  // Reached only without a short path; when both flags are set, OutsideCodePage wins over TooLong.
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
  // Wraps the scripted pick into range: 7 with n of 5 gives 2. Once the script has run out, the
  // answer is 0.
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
  // The lock's state is noted before whileShown can change it; the journal entry comes after, so
  // events made while the box is up precede it.
  messages.push_back({text, textCodePage, caption, flags, runLock.held});
  if (whileShown) whileShown();
  journal.events.push_back("message " + text);
}

void MemoryWindowShell::RunMessageLoop(bool showMainWindow) {
  windowShown = showMainWindow;
  if (showMainWindow) journal.events.push_back("window shown");
}

void MemoryRunLock::Acquire(uint32_t milliseconds) {
  waits.push_back(milliseconds);
  // The wait ends without the lock: held is not set on this path.
  if (heldByAHungRun) {
    waited = true;
    return;
  }
  if (earlierRun) {
    waited = true;
    // Cleared before it runs, so an Acquire made inside the earlier run does not start it again;
    // held is set only once that run has finished.
    std::function<void()> run = std::move(earlierRun);
    earlierRun = nullptr;
    run();
  }
  held = true;
}

TaskStatus MemoryTaskScheduler::ReadTask(const std::string& name, std::string& xml) {
  if (refuses) return TaskStatus::Refused;
  const auto task = tasks.find(name);
  if (task == tasks.end()) return TaskStatus::NotFound;
  xml = task->second;
  return TaskStatus::Ok;
}

TaskStatus MemoryTaskScheduler::RegisterTask(const std::string& name, const std::string& xml) {
  if (refuses) return TaskStatus::Refused;
  tasks[name] = xml;
  registered.push_back(name);
  return TaskStatus::Ok;
}

TaskStatus MemoryTaskScheduler::DeleteTask(const std::string& name) {
  if (refuses) return TaskStatus::Refused;
  return tasks.erase(name) > 0 ? TaskStatus::Ok : TaskStatus::NotFound;
}

namespace {

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

// A path with no entry gets a readable default list. Letter case makes no difference for ASCII,
// since Set and Read both fold paths with Upper.
SecurityInfo MemoryFileSecurity::Read(const std::string& path) {
  read.push_back(path);
  const auto found = lists.find(Upper(path));
  if (found != lists.end()) return found->second;
  SecurityInfo safe;
  safe.readable = true;
  safe.ownerSid = "S-1-5-32-544";
  safe.allowed = {{"S-1-5-18", kGenericAll, false}, {"S-1-5-32-544", kGenericAll, false},
                  {"S-1-5-32-545", 0x1200A9, false}};
  return safe;
}

void MemoryFileSecurity::Set(const std::string& path, SecurityInfo info) { lists[Upper(path)] = std::move(info); }

}  // namespace quellar
