// platform/: Windows' services, one interface each; win32/ implements them for Windows, memory/ for the tests.
#pragma once
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/FileSecurity.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/LockScreen.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/RegistryStore.h"
#include "platform/RunLock.h"
#include "platform/Screen.h"
#include "platform/TaskScheduler.h"
#include "platform/SystemDecoders.h"
#include "platform/WindowShell.h"
#include "platform/WindowsVersion.h"

namespace quellar {

// Every service the program reaches, as one bundle handed to the run.
struct Platform {
  RegistryStore& registry;
  FileSystem& files;
  Process& process;
  Screen& screen;
  WindowsVersion& version;
  Desktop& desktop;
  SystemDecoders& decoders;
  Clock& clock;
  Locale& locale;
  Random& random;
  WindowShell& shell;
  RunLock& runLock;
  TaskScheduler& tasks;
  LockScreen& lockScreen;
  FileSecurity& security;
};

}  // namespace quellar
