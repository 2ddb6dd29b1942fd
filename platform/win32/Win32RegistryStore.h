#pragma once
#include "platform/RegistryStore.h"

namespace quellar {

// The Windows registry through the A functions; names and data are CP936 bytes.
class Win32RegistryStore final : public RegistryStore {
 public:
  RegistryStatus Open(RegistryRoot root, const std::string& path, RegistryAccess access,
                      std::unique_ptr<RegistryKey>& key) override;
  RegistryStatus Create(RegistryRoot root, const std::string& path,
                        std::unique_ptr<RegistryKey>& key) override;
  RegistryStatus DeleteTree(RegistryRoot root, const std::string& path) override;
};

}  // namespace quellar
