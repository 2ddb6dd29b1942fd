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

// A file that cannot be opened ("Cannot open file %s") or created ("Cannot create file %s").
class EFOpenError : public Exception {
 public:
  explicit EFOpenError(const std::string& path) : Exception("Cannot open file " + path) {}
};

class EFCreateError : public Exception {
 public:
  explicit EFCreateError(const std::string& path) : Exception("Cannot create file " + path) {}
};

// The program's folder has a name that the code page cannot hold, not even in
// short form; `folder` is the system's lossy form of it.
class EFolderNameError : public Exception {
 public:
  explicit EFolderNameError(const std::string& folder)
      : Exception("Cannot use folder " + folder + " because the system code page cannot hold its name") {}
};

// A file shorter than its headers or the data they declare.
class EReadError : public Exception {
 public:
  EReadError() : Exception("Stream read error") {}
};

// The file system took fewer bytes than written.
class EWriteError : public Exception {
 public:
  EWriteError() : Exception("Stream write error") {}
};

class EInvalidGraphic : public Exception {
 public:
  EInvalidGraphic() : Exception("Bitmap image is not valid") {}
};

class EPngError : public Exception {
 public:
  EPngError() : Exception("PNG image is not valid.") {}
};

class EWebpError : public Exception {
 public:
  EWebpError() : Exception("WebP image is not valid.") {}
};

// Memory, or a bitmap file's 4 GiB, cannot hold the picture.
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
};

// libjpeg's message number.
class EJPEG : public Exception {
 public:
  explicit EJPEG(int code) : Exception("JPEG error #" + std::to_string(code)) {}
};

}  // namespace quellar
