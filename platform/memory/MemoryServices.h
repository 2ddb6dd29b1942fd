#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/FileSecurity.h"
#include "platform/Locale.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/RunLock.h"
#include "platform/Screen.h"
#include "platform/TaskScheduler.h"
#include "platform/WindowShell.h"
#include "platform/WindowsVersion.h"

namespace quellar {

// What a run did that a person would see, in the order it happened.
struct Journal {
  std::vector<std::string> events;
};

class MemoryProcess : public Process {
 public:
  CodePagePath ModuleFileName() override;
  std::string CommandLine() override { return commandLine; }
  // As the A function reports it: lossy when `moduleNameOutsideCodePage`.
  std::string moduleFileName = "C:\\Pictures\\Quellar.exe";
  bool moduleNameOutsideCodePage = false;
  // The path is held by the code page but too long for the A functions.
  bool moduleNameTooLong = false;
  // The system gives no file name at all.
  bool moduleNameUnknown = false;
  std::string moduleShortPath;  // empty when the volume keeps no short names
  std::string commandLine = "\"C:\\Pictures\\Quellar.exe\"";
  std::string UserSid() override { return userSid; }
  std::string userSid = "S-1-5-21-1004336348-1177238915-682003330-1001";
};

class MemoryScreen : public Screen {
 public:
  ScreenSize Size() override { return size; }
  int BitsPerPixel() override { return bitsPerPixel; }
  // `monitors` as set, or else one primary monitor of `size`.
  std::vector<Monitor> Monitors() override;
  std::optional<Point> CursorPosition() override { return cursor; }
  ScreenSize size{1024, 768};
  int bitsPerPixel = 32;
  std::vector<Monitor> monitors;
  std::optional<Point> cursor = Point{10, 10};
};

// Windows XP unless a test says otherwise: the machines the program was first made for.
class MemoryWindowsVersion : public WindowsVersion {
 public:
  VersionNumber Number() override { return number; }
  VersionNumber number{5, 1};
};

class MemoryDesktop : public Desktop {
 public:
  explicit MemoryDesktop(Journal& journal) : journal(journal) {}
  void SetSessionWallpaper(const std::string& path) override;
  std::string SessionWallpaper() override { return wallpapers.empty() ? shownBefore : wallpapers.back(); }
  uint32_t BackgroundColour() override { return backgroundColour; }
  std::vector<std::string> wallpapers;
  std::string shownBefore;  // the session's wallpaper before the run's first
  uint32_t backgroundColour = 0x3A6EA5;  // Windows' own default desktop blue

 private:
  Journal& journal;
};

class MemoryClock : public Clock {
 public:
  std::string TodayShortDate() override { return today; }
  int LocalHour() override { return localHour; }
  uint32_t UtcMillisecondsOfDay() override { return millisecondsOfDay; }
  // Time goes on: each reading is a second after the one before.
  uint64_t UtcFileTime() override { return fileTime += 10000000; }
  std::string today = "2026-12-16";
  int localHour = 12;
  uint32_t millisecondsOfDay = 12345678;
  uint64_t fileTime = 134104000000000000;  // 2025-12-16
};

// The system code page is CP936; names sort as the Windows word sort orders
// file names (see MemoryLocale.cpp).
class MemoryLocale : public Locale {
 public:
  bool IsLeadByte(uint8_t byte) const override { return byte >= 0x81 && byte <= 0xFE; }
  int CompareText(const std::string& a, const std::string& b) const override;
  std::string SortKey(const std::string& text) const override;
  std::string ToUtf8(const std::string& text) const override;
  std::optional<std::string> FromUtf8(const std::string& utf8) const override;
  // Folds ASCII, full-width Latin, Greek and Cyrillic letters, as NTFS's table does.
  std::string FileNameKey(const std::string& text) const override;
};

// Hands out scripted picks (each taken modulo n), then zeros.
class ScriptedRandom : public Random {
 public:
  void Seed(uint32_t seed) override { seeds.push_back(seed); }
  int Next(int n) override;
  std::deque<int> picks;
  std::vector<uint32_t> seeds;
};

// The lock of one session. By default no other run holds it.
class MemoryRunLock : public RunLock {
 public:
  void Acquire(uint32_t milliseconds) override;
  void Release() override { held = false; }

  // Another run that holds the lock when this one asks for it: it runs to its
  // end while this one waits, then lets this one go on.
  std::function<void()> earlierRun;
  // Another run that keeps the lock past any wait: this one goes on without it.
  bool heldByAHungRun = false;

  bool held = false;
  std::vector<uint32_t> waits;  // the longest wait each Acquire allowed
  bool waited = false;          // an Acquire found the lock held
};

struct ShownMessage {
  std::string text;
  TextCodePage textCodePage;
  std::string caption;
  uint32_t flags;
  bool runLockHeld;  // while it waited for the click
};

class MemoryWindowShell : public WindowShell {
 public:
  MemoryWindowShell(Journal& journal, const MemoryRunLock& runLock) : journal(journal), runLock(runLock) {}
  void CreateMainWindow(const FormDefinition& form) override;
  void SetListItems(const std::vector<std::string>& items) override { listItems = items; }
  void MessageBox(const std::string& text, TextCodePage textCodePage, const std::string& caption,
                  uint32_t flags) override;
  void PostQuit() override { quitPosted = true; }
  void RunMessageLoop(bool showMainWindow) override;
  void ShowInFolder(const std::string& path) override { journal.events.push_back("explorer select " + path); }
  void OpenFolder(const std::string& folder) override { journal.events.push_back("explorer open " + folder); }

  bool windowCreated = false;
  int windowsCreated = 0;
  bool windowShown = false;
  bool quitPosted = false;
  FormDefinition form{};
  std::vector<std::string> listItems;
  std::vector<ShownMessage> messages;
  // Called while a box waits for its click, to look at the machine then.
  std::function<void()> whileShown;

 private:
  Journal& journal;
  const MemoryRunLock& runLock;
};

// Access lists by path (case-insensitive); a path not set has the safe list an
// installer's folder under Program Files has: owned by Administrators, written
// only by SYSTEM and Administrators.
class MemoryFileSecurity : public FileSecurity {
 public:
  SecurityInfo Read(const std::string& path) override;
  void Set(const std::string& path, SecurityInfo info);
  std::vector<std::string> read;  // the paths asked for, in order

 private:
  std::map<std::string, SecurityInfo> lists;  // by upper-cased path
};

// The root folder of a Task Scheduler that keeps each task's XML as registered.
class MemoryTaskScheduler : public TaskScheduler {
 public:
  TaskStatus ReadTask(const std::string& name, std::string& xml) override;
  TaskStatus RegisterTask(const std::string& name, const std::string& xml) override;
  TaskStatus DeleteTask(const std::string& name) override;

  std::map<std::string, std::string> tasks;  // by name
  // Every call is refused, as when the service is off or access is denied.
  bool refuses = false;
  std::vector<std::string> registered;  // the name of each task registered, in order
};

}  // namespace quellar
