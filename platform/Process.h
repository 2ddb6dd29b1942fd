#pragma once
#include <string>

namespace quellar {

class Process {
 public:
  virtual ~Process() = default;
  // The running executable's full path, as the system reports the module's file name.
  virtual std::string ModuleFileName() = 0;
  // The whole command line as the process received it.
  virtual std::string CommandLine() = 0;
};

}  // namespace quellar
