// core/: the program's errors, code-page path text, command lines, the task's XML.
#pragma once
#include <stdexcept>
#include <string>

#include "platform/RegistryStore.h"

namespace quellar {

// The program's errors: each carries the exact text the error box shows.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// Carries the store's status, so that a caller can tell a refusal (AccessDenied,
// or NotFound for a key that is not there) from any other failure.
class ERegistryException : public Exception {
 public:
  explicit ERegistryException(const std::string& message, RegistryStatus status = RegistryStatus::Failed)
      : Exception(message), status(status) {}
  RegistryStatus Status() const { return status; }

 private:
  RegistryStatus status;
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

// A folder the program needs (its own, or the converted picture's) has a name
// that the code page cannot hold, or one too long for the code page's calls,
// not even in short form; `folder` is the system's lossy form of it.
class EFolderNameError : public Exception {
 public:
  EFolderNameError(const std::string& folder, bool tooLong)
      : Exception("Cannot use folder " + folder +
                  (tooLong ? " because its path is too long" : " because the system code page cannot hold its name")) {}
};

// The system gave the program no path of its own file.
class EModuleNameError : public Exception {
 public:
  EModuleNameError() : Exception("Cannot find the program's own folder") {}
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

// A picture that the system's decoder refuses; `extension` is the picture's, in
// capitals without its dot ("HEIC", "TIF").
class ESystemPictureError : public Exception {
 public:
  explicit ESystemPictureError(const std::string& extension) : Exception(extension + " image is not valid.") {}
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
