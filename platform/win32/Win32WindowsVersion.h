/*
 * Gives the system's major and minor version, or a default VersionNumber on failure.
 */
#pragma once
#include "platform/WindowsVersion.h"

namespace quellar {

class Win32WindowsVersion final : public WindowsVersion {
 public:
  VersionNumber Number() override;
};

}  // namespace quellar
