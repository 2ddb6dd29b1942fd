#pragma once
#include <stdexcept>
#include <string>

namespace quellar {

// The program's errors: each carries the exact text the error box shows.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace quellar
