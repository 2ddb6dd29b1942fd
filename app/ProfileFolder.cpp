#include "app/ProfileFolder.h"

#include "core/Exception.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

std::string LocalAppDataFolder(TRegistry& registry, size_t room) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kShellFoldersKey, false);
  CodePagePath folder;
  try {
    folder = registry.ReadPath(layout::kLocalAppDataValue, room);
  } catch (const ERegistryException&) {
    folder = CodePagePath{};
  }
  registry.CloseKey();
  return folder.form == CodePagePath::Form::Usable ? folder.path : std::string();
}

}  // namespace quellar
