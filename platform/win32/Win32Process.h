/*
 * Declares the stateless source of the program's path, command line and user SID.
 */
#pragma once
#include "platform/Process.h"

namespace quellar {

class Win32Process final : public Process {
 public:
  CodePagePath ModuleFileName() override;
  std::string CommandLine() override;
  std::string UserSid() override;
};

}  // namespace quellar
