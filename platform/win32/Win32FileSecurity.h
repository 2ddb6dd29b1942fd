/*
 * Reads a path's owner and access list through the Windows API.
 */
#pragma once
#include "platform/FileSecurity.h"

namespace quellar {

class Win32FileSecurity final : public FileSecurity {
 public:
  SecurityInfo Read(const std::string& path) override;
};

}  // namespace quellar
