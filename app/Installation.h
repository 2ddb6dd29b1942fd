#pragma once
#include <string>

#include "app/AutostartEntries.h"
#include "app/ProgramCopy.h"

namespace quellar {

class TRegistry;

// Every place this copy of the program holds on Windows:
// - the autostart entry: the machine's or the user's own Run key on N
//   machines (the machine's with the user who made it), the machine's
//   RunServices key on V machines;
// - where the daily starts exist (see HasDailyStarts): the user's Task
//   Scheduler task, the desktop menu's entry with its submenu (the lock
//   screen's switch too), the Installed apps entry, and the menu's switches
//   ("Paused", "Hourly") with the hour of the last change;
// - where the lock screen's switch exists: the user's choice ("LockScreen")
//   and the files handed to the lock screen;
// - on N machines, in the user's local application data: the round's file,
//   the list of pictures left out and the history of changes;
// - the records: the day's choice and each monitor's picture.
// An install is kept, removed and withdrawn here alone.
class Installation {
 public:
  Installation(Platform& platform, TRegistry& registry, const ProgramCopy& copy);

  // An autostart entry starts this copy.
  bool Started();
  // Whether this copy starts, or an install would start it, for every user:
  // the machine-wide place starts it, or is open to this user.
  bool ForEveryUser();
  // Windows' Startup settings have turned off the autostart entry that starts
  // this copy: its task is to do nothing either.
  bool TurnedOffInStartupSettings();
  // The user, besides the system's own accounts, whom the program's folder may
  // belong to: the one who installed it for every user, or this user.
  std::string TrustedUser();

  // A run with pictures registers: the autostart entry is written where none
  // starts this copy (the records then start afresh), and the other starts are
  // kept, writing only what differs. True when an entry already started it.
  bool Keep();
  // A run without pictures, or Installed apps' removal: every place goes. True
  // when an autostart entry was there. A refused autostart delete raises.
  bool Remove();
  // An install for every user from a folder others can change: the
  // machine-wide entry, Installed apps' machine-wide entry, and the user's task
  // and menu entry, each where it starts this copy. Quiet.
  void Withdraw();
  // A start by a task or menu entry that no autostart entry stands behind (an
  // uninstall elsewhere left it): the user's task and menu entry that start
  // this copy go. Quiet.
  void RemoveLeftoverStarts();

 private:
  // Step by step as a registering run: the autostart entry, the desktop's own
  // setting, the records.
  bool Register();
  void KeepStarts();
  void RemoveStartsOfThisCopy();
  void RemoveUserFiles();
  void RemoveRecords();

  Platform& platform;
  TRegistry& registry;
  const ProgramCopy& copy;
  AutostartEntries autostart;
  // The command every start runs: quoted, so that a path with blanks cannot
  // start C:\Program.exe or the like instead.
  std::string command;
};

}  // namespace quellar
