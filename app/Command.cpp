/*
 * Maps a start's first argument to one command, with a logon run as the answer to whatever this
 * machine does not support, and tells which commands come from the task or the menu.
 */
#include "app/Command.h"

#include "app/DailyStarts.h"
#include "app/LockScreenPicture.h"
#include "core/CommandLine.h"
#include "registry/RegistryLayout.h"

namespace quellar {

Command ReadCommand(const std::string& commandLine, MachineKind machine, VersionNumber version) {
  const std::string argument = CommandLineArgument(commandLine, 1);
  if (machine == MachineKind::V) return argument == layout::kDeferredApplyArgument ? Command::DeferredApply : Command::Logon;
  // This check has to precede the table: without daily starts, even "/uninstall" and "/next" give
  // a logon run.
  if (!HasDailyStarts(machine, version)) return Command::Logon;
  const struct {
    const char* argument;
    Command command;
  } known[] = {
      {layout::kDailyArgument, Command::Daily},   {layout::kNextArgument, Command::Next},
      {layout::kNeverArgument, Command::Never},   {layout::kShowArgument, Command::Show},
      {layout::kUninstallArgument, Command::Uninstall}, {layout::kPreviousArgument, Command::Previous},
      {layout::kPauseArgument, Command::Pause},         {layout::kHourlyArgument, Command::Hourly},
  };
  for (const auto& entry : known) {
    if (argument == entry.argument) return entry.command;
  }
  // Outside the table because it needs a second condition; on a machine without the switch,
  // "/lockscreen" falls through to Logon.
  if (argument == layout::kLockScreenArgument && HasLockScreenSwitch(machine, version)) return Command::LockScreen;
  return Command::Logon;
}

bool StartedByTaskOrMenu(Command command) {
  return command != Command::Logon && command != Command::Uninstall && command != Command::DeferredApply;
}

}  // namespace quellar
