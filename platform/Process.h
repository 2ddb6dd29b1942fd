#pragma once
#include <string>

#include "platform/CodePagePath.h"

namespace quellar {

class Process {
 public:
  virtual ~Process() = default;
  // The running executable's full path.
  virtual CodePagePath ModuleFileName() = 0;
  // The whole command line as the process received it.
  virtual std::string CommandLine() = 0;
};

}  // namespace quellar
