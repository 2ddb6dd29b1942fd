/*
 * Keeps a scheduled task and a desktop menu pointing at one copy of the program, with the user's
 * pause, hourly and lock screen switches worked into them. The task is judged by its XML and the
 * menu value by value, so repeated calls change nothing once both are right. Removal is either
 * outright or limited to starts that name a given executable, which spares those of another copy.
 */
#include "app/DailyStarts.h"

#include "app/DesktopMenu.h"
#include "app/LockScreenPicture.h"
#include "app/UserSwitches.h"
#include "app/Texts.h"
#include "core/Exception.h"
#include "core/TaskXml.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {
namespace {

void KeepTask(TaskScheduler& tasks, const std::string& userSid, const std::string& exePath, bool hourly) {
  // Without the SID no session trigger can be registered for a standard user.
  if (userSid.empty()) return;
  const std::string name = DailyTaskName(userSid);
  std::string xml;
  const TaskStatus found = tasks.ReadTask(name, xml);
  // A task that may not be read is left alone; any other failure to read goes on to registration.
  if (found == TaskStatus::Refused) return;
  // Three XML elements decide whether the task still fits. The last test compares two booleans:
  // with hourly off, a task without the hourly interval gives false == false and stays, while an
  // hourly one is registered anew.
  if (found == TaskStatus::Ok && XmlElementText(xml, "Command") == exePath &&
      XmlElementText(xml, "Arguments") == layout::kDailyArgument &&
      (XmlElementText(xml, "Interval") == kHourlyInterval) == hourly) {
    return;
  }
  tasks.RegisterTask(name, DailyTaskXml({userSid, exePath, layout::kDailyArgument, hourly}));
}

// The user's task, where it starts `exePath`.
void RemoveTaskStarting(Platform& platform, const std::string& exePath) {
  const std::string userSid = platform.process.UserSid();
  if (userSid.empty()) return;
  std::string xml;
  if (platform.tasks.ReadTask(DailyTaskName(userSid), xml) == TaskStatus::Ok && XmlElementText(xml, "Command") == exePath) {
    platform.tasks.DeleteTask(DailyTaskName(userSid));
  }
}

}  // namespace

bool HasDailyStarts(MachineKind machine, VersionNumber version) {
  return machine == MachineKind::N && FillsAndFits(version);
}

std::string DailyTaskName(const std::string& userSid) { return "Quellar-" + userSid; }

void KeepDailyStarts(Platform& platform, TRegistry& registry, const ProgramCopy& copy) {
  KeepTask(platform.tasks, platform.process.UserSid(), copy.exePath, Hourly(platform.registry));
  KeepDesktopMenuOf(platform, registry, copy);
}

void KeepDesktopMenuOf(Platform& platform, TRegistry& registry, const ProgramCopy& copy) {
  // An absent value leaves the lock screen command off the menu; true or false only picks its
  // wording.
  const std::optional<bool> lockScreen =
      copy.HasLockScreenSwitch() ? std::optional<bool>(LockScreenFollows(platform.registry)) : std::nullopt;
  // A write that raises can leave its key open, so the handler closes it; values written before
  // that stay, and the next call starts again from the first.
  try {
    KeepDesktopMenu(registry, DesktopMenuCommands(Paused(platform.registry), Hourly(platform.registry), lockScreen),
                    copy.exePath);
  } catch (const ERegistryException&) {
    // The picture matters more than the menu: the run goes on.
    registry.CloseKey();
  }
}

void RemoveDailyStarts(Platform& platform, TRegistry& registry) {
  const std::string userSid = platform.process.UserSid();
  // The task's name ends in the SID, so without one there is no task to address; the menu is
  // removed either way.
  if (!userSid.empty()) platform.tasks.DeleteTask(DailyTaskName(userSid));
  RemoveDesktopMenu(registry);
}

void RemoveDailyStartsOf(Platform& platform, TRegistry& registry, const std::string& exePath) {
  RemoveTaskStarting(platform, exePath);
  RemoveDesktopMenuStarting(registry, exePath);
}

}  // namespace quellar
