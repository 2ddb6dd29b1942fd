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
  // The SID of the user the program runs as, in its string form ("S-1-5-21-..."); empty when it cannot be had.
  virtual std::string UserSid() = 0;
};

}  // namespace quellar
