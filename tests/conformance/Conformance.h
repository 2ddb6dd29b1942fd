#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/RegistryStore.h"

namespace quellar {
// Failures name the status instead of dumping its bytes.
inline void PrintTo(RegistryStatus status, std::ostream* out) {
  const char* names[] = {"Ok", "NotFound", "AccessDenied", "Failed"};
  *out << names[static_cast<int>(status)];
}
}  // namespace quellar

// The checks are written once against the platform interfaces; each backend
// file instantiates them with factories for its own backend.
namespace quellar::conformance {

// A registry and a scratch key below HKEY_CURRENT_USER that no other test uses
// and that does not exist yet; destroying this removes the key and its subkeys.
class RegistryBackend {
 public:
  virtual ~RegistryBackend() = default;
  virtual RegistryStore& Store() = 0;
  virtual const std::string& ScratchKey() const = 0;  // no trailing backslash
};

// A file system and an empty scratch folder of its own; destroying this
// releases what it holds open and removes the folder.
class FileSystemBackend {
 public:
  virtual ~FileSystemBackend() = default;
  virtual FileSystem& Files() = 0;
  virtual const std::string& ScratchFolder() const = 0;  // full path ending in a backslash

  // Set-up the interfaces cannot express; paths are full paths.
  virtual void MakeFolder(const std::string& path) = 0;
  // An empty file that the volume also knows by a short (8.3) name, as NTFS and
  // Wine know "photo.jpeg" by one ending in ".JPE".
  virtual void MakeFileWithShortName(const std::string& path) = 0;
  // A file in `folder` holding `text`, whose long name (given in UTF-8) the code
  // page cannot hold; the volume keeps a short name for it.
  virtual void MakeFileNamedOutsideCodePage(const std::string& folder, const std::string& utf8Name,
                                            const std::string& text) = 0;
  virtual void SetLastWriteYear(const std::string& path, int year) = 0;
  // Keeps `path` open without sharing, as another program might, until destroyed.
  virtual void HoldOpen(const std::string& path) = 0;
};

using RegistryFactory = std::unique_ptr<RegistryBackend> (*)();
// The system's locale, as a user of code page 936 has it.
using LocaleFactory = std::unique_ptr<Locale> (*)();
using FileSystemFactory = std::unique_ptr<FileSystemBackend> (*)();

class RegistryConformance : public testing::TestWithParam<RegistryFactory> {
 protected:
  void SetUp() override { backend = GetParam()(); }
  void TearDown() override { backend.reset(); }

  std::unique_ptr<RegistryBackend> backend;
};

class LocaleConformance : public testing::TestWithParam<LocaleFactory> {
 protected:
  void SetUp() override { locale = GetParam()(); }

  std::unique_ptr<Locale> locale;
};

class FileSystemConformance : public testing::TestWithParam<FileSystemFactory> {
 protected:
  void SetUp() override { backend = GetParam()(); }
  void TearDown() override { backend.reset(); }

  FileSystem& files() { return backend->Files(); }
  std::string At(const std::string& name) const { return backend->ScratchFolder() + name; }
  // Creates the scratch file `name` holding `text`.
  void Write(const std::string& name, const std::string& text);
  // The whole content, or nullopt when the file cannot be opened.
  std::optional<std::string> Read(const std::string& path);
  // The names `pattern` finds in the scratch folder, sorted.
  std::vector<std::string> Found(const std::string& pattern);

  std::unique_ptr<FileSystemBackend> backend;
};

}  // namespace quellar::conformance
