#pragma once
#include <string>

#include "core/Exception.h"

namespace quellar::testing {

// The message of the program's error that `action` raises, or "(nothing raised)".
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

}  // namespace quellar::testing
