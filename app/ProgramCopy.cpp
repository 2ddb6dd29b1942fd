#include "app/ProgramCopy.h"

#include "app/DailyStarts.h"
#include "app/LockScreenPicture.h"
#include "core/Exception.h"
#include "core/PathText.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

namespace {

MachineKind DetectMachineKind(TRegistry& registry) {
  registry.SetRootKey(RegistryRoot::LocalMachine);
  registry.OpenKey(layout::kCurrentVersionKey, false);
  const MachineKind machine = registry.ValueExists(layout::kVersionNumberValue) ? MachineKind::V : MachineKind::N;
  registry.CloseKey();
  return machine;
}

}  // namespace

bool ProgramCopy::HasDailyStarts() const { return quellar::HasDailyStarts(machine, version); }

bool ProgramCopy::HasLockScreenSwitch() const { return quellar::HasLockScreenSwitch(machine, version); }

// A run that cannot spell its own folder must not register, uninstall or say
// there are no pictures; nor may one that has no path of its own, which would
// look for pictures in the current folder.
ProgramCopy TakeProgramCopy(Platform& platform, TRegistry& registry) {
  const CodePagePath module = platform.process.ModuleFileName();
  if (module.form == CodePagePath::Form::Unknown) throw EModuleNameError();
  if (module.form != CodePagePath::Form::Usable) {
    throw EFolderNameError(ExtractFilePath(module.path, platform.locale), module.form == CodePagePath::Form::TooLong);
  }
  ProgramCopy copy;
  copy.exePath = module.path;
  copy.programFolder = ExtractFilePath(copy.exePath, platform.locale);
  copy.machine = DetectMachineKind(registry);
  copy.version = platform.version.Number();
  return copy;
}

}  // namespace quellar
