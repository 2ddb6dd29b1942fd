#include "app/DailyStarts.h"

#include "app/Texts.h"
#include "core/Exception.h"
#include "core/TaskXml.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {
namespace {

struct MenuValue {
  const char* key;
  const char* name;
  std::string text;
  // The menu's own words, as against a path in the system's code page.
  bool fixedText = false;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void KeepTask(TaskScheduler& tasks, const std::string& userSid, const std::string& exePath) {
  // Without the SID no session trigger can be registered for a standard user.
  if (userSid.empty()) return;
  const std::string name = DailyTaskName(userSid);
  std::string xml;
  const TaskStatus found = tasks.ReadTask(name, xml);
  if (found == TaskStatus::Refused) return;
  if (found == TaskStatus::Ok && XmlElementText(xml, "Command") == exePath &&
      XmlElementText(xml, "Arguments") == layout::kDailyArgument) {
    return;
  }
  tasks.RegisterTask(name, DailyTaskXml({userSid, exePath, layout::kDailyArgument}));
}

void KeepMenuEntry(TRegistry& registry, const std::string& exePath) {
  const MenuValue values[] = {
      {layout::kDesktopVerbKey, layout::kMenuTextValue, texts::kNextPicture, true},
      {layout::kDesktopVerbKey, layout::kMenuIconValue, Quoted(exePath) + ",0"},
      {layout::kDesktopVerbKey, layout::kMenuPositionValue, "Bottom"},
      {layout::kDesktopVerbCommandKey, layout::kDefaultValue, Quoted(exePath) + " " + layout::kNextArgument},
  };
  registry.SetRootKey(RegistryRoot::CurrentUser);
  for (const MenuValue& value : values) {
    registry.OpenKey(value.key, false);
    const bool same =
        (value.fixedText ? registry.ReadFixedText(value.name) : registry.ReadString(value.name)) == value.text;
    registry.CloseKey();
    if (same) continue;
    registry.OpenKey(value.key, true);
    if (value.fixedText) {
      registry.WriteFixedText(value.name, value.text);
    } else {
      registry.WriteString(value.name, value.text);
    }
    registry.CloseKey();
  }
}

}  // namespace

bool HasDailyStarts(MachineKind machine, VersionNumber version) {
  return machine == MachineKind::N && FillsAndFits(version);
}

std::string DailyTaskName(const std::string& userSid) { return "Quellar-" + userSid; }

void KeepDailyStarts(Platform& platform, TRegistry& registry, const std::string& exePath) {
  KeepTask(platform.tasks, platform.process.UserSid(), exePath);
  try {
    KeepMenuEntry(registry, exePath);
  } catch (const ERegistryException&) {
    // The picture matters more than the menu entry: the run goes on.
    registry.CloseKey();
  }
}

void RemoveDailyStarts(Platform& platform, TRegistry& registry) {
  const std::string userSid = platform.process.UserSid();
  if (!userSid.empty()) platform.tasks.DeleteTask(DailyTaskName(userSid));
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.DeleteKey(layout::kDesktopVerbKey);
}

}  // namespace quellar
