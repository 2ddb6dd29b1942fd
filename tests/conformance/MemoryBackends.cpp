// The in-memory backends, set up as the real ones would be found.
#include "Conformance.h"

#include <algorithm>
#include <cctype>

#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryRegistryStore.h"
#include "platform/memory/MemoryServices.h"

namespace quellar::conformance {
namespace {

// Shared by both kinds of backend and raised before use, so no two of them in a run get the same
// number.
int scratchNumber = 0;

class MemoryRegistryBackend : public RegistryBackend {
 public:
  RegistryStore& Store() override { return store; }
  const std::string& ScratchKey() const override { return key; }

 private:
  MemoryRegistryStore store;
  // Only the name is made up here, not the key itself: the tests count on the scratch key being
  // missing until they create it.
  std::string key = "Software\\QuellarConformance\\" + std::to_string(++scratchNumber);
};

class MemoryFileSystemBackend : public FileSystemBackend {
 public:
  // The folder's text ends in a backslash, which AddFolder is given without: "C:\conf\1\" goes in
  // as "C:\conf\1". Both members are ready by now, although they are declared further down.
  MemoryFileSystemBackend() { volume.AddFolder(folder.substr(0, folder.size() - 1)); }

  FileSystem& Files() override { return volume; }
  const std::string& ScratchFolder() const override { return folder; }
  void MakeFolder(const std::string& path) override { volume.AddFolder(path); }
  void MakeFileWithShortName(const std::string& path) override {
    // With no backslash in the path, rfind gives npos, adding 1 wraps to 0, and the whole path is
    // taken as the name.
    volume.AddFile(path).shortName = ShortName(path.substr(path.rfind('\\') + 1));
  }
  void MakeFileNamedOutsideCodePage(const std::string& folder, const std::string& utf8Name,
                                    const std::string& text) override {
    // The entry is kept under its UTF-8 name; the flag marks that name as one the code page cannot
    // hold, and the short name is set beside it.
    MemoryFileSystem::File& file = volume.AddFile(folder + utf8Name, std::vector<uint8_t>(text.begin(), text.end()));
    file.nameOutsideCodePage = true;
    file.shortName = ShortName(utf8Name);
  }
  // The file has to be in the volume already, as the result of the lookup is used directly.
  void SetLastWriteYear(const std::string& path, int year) override { volume.Lookup(path)->lastWriteYear = year; }
  void HoldOpen(const std::string& path) override { volume.Lock(path); }

 private:
  // The first short name NTFS would give: "photo.jpeg" -> "PHOTO~1.JPE"; letters
  // beyond ASCII are left out.
  static std::string ShortName(const std::string& name) {
    const size_t dot = name.rfind('.');
    std::string ascii;
    for (char c : name.substr(0, dot)) {
      // Bytes of a UTF-8 character beyond ASCII all have the high bit set, so such a character
      // drops out whole. "Ålesund가.webp" leaves "lesund" and ends as "LESUND~1.WEB".
      if (static_cast<unsigned char>(c) < 0x80) ascii += c;
    }
    std::string stem = ascii.substr(0, 6) + "~1";
    // Without a dot, the stem above was cut from the whole name and no extension is added.
    std::string extension = dot == std::string::npos ? "" : "." + name.substr(dot + 1, 3);
    std::string shortName = stem + extension;
    for (char& c : shortName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return shortName;
  }

  MemoryFileSystem volume;
  std::string folder = "C:\\conf\\" + std::to_string(++scratchNumber) + "\\";
};

std::unique_ptr<RegistryBackend> MakeRegistry() { return std::make_unique<MemoryRegistryBackend>(); }
std::unique_ptr<FileSystemBackend> MakeFileSystem() { return std::make_unique<MemoryFileSystemBackend>(); }
std::unique_ptr<Locale> MakeLocale() { return std::make_unique<MemoryLocale>(); }

}  // namespace

// The parameter is a function that makes a backend, not a backend. Being in the unnamed namespace,
// these functions do not clash with those of the same names for Windows.
INSTANTIATE_TEST_SUITE_P(Memory, RegistryConformance, testing::Values(&MakeRegistry));
INSTANTIATE_TEST_SUITE_P(Memory, FileSystemConformance, testing::Values(&MakeFileSystem));
INSTANTIATE_TEST_SUITE_P(Memory, LocaleConformance, testing::Values(&MakeLocale));

}  // namespace quellar::conformance
