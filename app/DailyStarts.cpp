/*
 * Keeps and removes the user's scheduled task and the desktop menu's entries. Keeping compares
 * what is there with the wanted program path and writes only on a difference. Removal comes in two
 * forms: one goes by the names alone, the other first checks that the task or entry starts the
 * given program. The task's name is built from the user's SID, so without a SID the task is left
 * alone.
 */
#include "app/DailyStarts.h"

#include "app/DesktopMenu.h"
#include "app/Texts.h"
#include "core/Exception.h"
#include "core/TaskXml.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {
namespace {

void KeepTask(TaskScheduler& tasks, const std::string& userSid, const std::string& exePath) {
  // Without the SID no session trigger can be registered for a standard user.
  if (userSid.empty()) return;
  const std::string name = DailyTaskName(userSid);
  std::string xml;
  const TaskStatus found = tasks.ReadTask(name, xml);
  // Only a refusal ends here; any other status but Ok goes on to register the task, as does a task
  // whose program or argument differs.
  if (found == TaskStatus::Refused) return;
  if (found == TaskStatus::Ok && XmlElementText(xml, "Command") == exePath &&
      XmlElementText(xml, "Arguments") == layout::kDailyArgument) {
    return;
  }
  tasks.RegisterTask(name, DailyTaskXml({userSid, exePath, layout::kDailyArgument}));
}

// The menu's entries beside the lock screen's switch.
const DesktopMenuEntry kMenuEntries[] = {
    {layout::kDesktopVerbKey, texts::kNextPicture, layout::kNextArgument},
    {layout::kNeverVerbKey, texts::kNeverShow, layout::kNeverArgument},
    {layout::kShowVerbKey, texts::kShowFolder, layout::kShowArgument},
};

// The user's task, where it starts `exePath`.
void RemoveTaskStarting(Platform& platform, const std::string& exePath) {
  const std::string userSid = platform.process.UserSid();
  if (userSid.empty()) return;
  std::string xml;
  // The command is compared as a whole, so a task that starts another copy of the program stays.
  if (platform.tasks.ReadTask(DailyTaskName(userSid), xml) == TaskStatus::Ok && XmlElementText(xml, "Command") == exePath) {
    platform.tasks.DeleteTask(DailyTaskName(userSid));
  }
}

}  // namespace

bool HasDailyStarts(MachineKind machine, VersionNumber version) {
  return machine == MachineKind::N && FillsAndFits(version);
}

std::string DailyTaskName(const std::string& userSid) { return "Quellar-" + userSid; }

void KeepDailyStarts(Platform& platform, TRegistry& registry, const std::string& exePath) {
  KeepTask(platform.tasks, platform.process.UserSid(), exePath);
  for (const DesktopMenuEntry& entry : kMenuEntries) {
    // The try is inside the loop, so one entry's failure does not keep the next from being
    // written.
    try {
      KeepDesktopMenuEntry(registry, entry, exePath);
    } catch (const ERegistryException&) {
      // The picture matters more than the menu's entries: the run goes on.
      registry.CloseKey();
    }
  }
}

void RemoveDailyStarts(Platform& platform, TRegistry& registry) {
  const std::string userSid = platform.process.UserSid();
  // An empty SID would give the bare name "Quellar-", which belongs to no user.
  if (!userSid.empty()) platform.tasks.DeleteTask(DailyTaskName(userSid));
  registry.SetRootKey(RegistryRoot::CurrentUser);
  // Unlike RemoveDailyStartsOf, this deletes the entries whatever program they start.
  for (const DesktopMenuEntry& entry : kMenuEntries) registry.DeleteKey(entry.key);
}

void RemoveDailyStartsOf(Platform& platform, TRegistry& registry, const std::string& exePath) {
  RemoveTaskStarting(platform, exePath);
  for (const DesktopMenuEntry& entry : kMenuEntries) RemoveDesktopMenuEntryStarting(registry, entry.key, exePath);
}

}  // namespace quellar
