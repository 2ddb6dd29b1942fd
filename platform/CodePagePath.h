#pragma once
#include <string>

namespace quellar {

// A path the system keeps in UTF-16 (the program's own file, a folder named in
// the registry) in the form the program's code-page (A) calls can open.
struct CodePagePath {
  enum class Form {
    // `path` is the path as the system names it or, where the code page cannot
    // hold that or it is too long for the A calls, its short (8.3) form.
    Usable,
    // The code page cannot hold the path, and there is no short form it can.
    OutsideCodePage,
    // The code page holds the path, but it is too long for the A calls (MAX_PATH)
    // and there is no short form that is not.
    TooLong,
    // The system gave no path at all.
    Unknown,
  };
  // For a path that is not Usable: the system's lossy code-page form (empty
  // when Unknown), fit only to be shown.
  std::string path;
  Form form = Form::Usable;
};

}  // namespace quellar
