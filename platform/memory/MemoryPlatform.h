/*
 * Owns one of each in-memory service and hands them out together as a Platform; the desktop, shell
 * and lock screen are all built from the one journal.
 */
#pragma once
#include "platform/Platform.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLockScreen.h"
#include "platform/memory/MemoryRegistryStore.h"
#include "platform/memory/MemoryServices.h"
#include "platform/memory/MemorySystemDecoders.h"

namespace quellar {

// A whole machine in memory, for running the program in tests.
struct MemoryPlatform {
  // Members are built in declaration order, so journal, files and runLock must stay above the
  // services that take them in their initialisers.
  Journal journal;
  MemoryRegistryStore registry;
  MemoryFileSystem files;
  MemoryProcess process;
  MemoryScreen screen;
  MemoryWindowsVersion version;
  MemoryDesktop desktop{journal};
  MemorySystemDecoders decoders{files};
  MemoryClock clock;
  MemoryLocale locale;
  ScriptedRandom random;
  MemoryRunLock runLock;
  MemoryWindowShell shell{journal, runLock};
  MemoryTaskScheduler tasks;
  MemoryLockScreen lockScreen{journal, files};
  MemoryFileSecurity security;

  Platform Services() {
    return Platform{registry, files, process, screen, version, desktop, decoders, clock, locale, random, shell, runLock,
                    tasks, lockScreen, security};
  }
};

}  // namespace quellar
