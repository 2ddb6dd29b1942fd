#pragma once
#include <string>

namespace quellar {

// The running executable's full path in the code page.
struct ModulePath {
  // As the system reports the module's file name or, when the code page cannot
  // hold that, its short (8.3) form.
  std::string path;
  // False when the code page cannot hold even the short form (a volume without
  // short names): `path` is then the system's lossy form, fit only to be shown.
  bool exact = true;
};

class Process {
 public:
  virtual ~Process() = default;
  virtual ModulePath ModuleFileName() = 0;
  // The whole command line as the process received it.
  virtual std::string CommandLine() = 0;
};

}  // namespace quellar
