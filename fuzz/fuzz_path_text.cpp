// Path text from the folder listing and the registry, in the CP936 code page,
// where the second byte of a character may be "\" (0x5C).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "core/PathText.h"
#include "platform/memory/MemoryServices.h"

namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const quellar::MemoryLocale locale;
  const std::string path(reinterpret_cast<const char*>(data), size);

  const std::string folder = quellar::ExtractFilePath(path, locale);
  const std::string name = quellar::ExtractFileName(path, locale);
  const std::string ext = quellar::ExtractFileExt(path, locale);
  FUZZ_CHECK(folder + name == path);
  FUZZ_CHECK(EndsWith(name, ext));
  FUZZ_CHECK(ext.empty() || ext[0] == '.');
  FUZZ_CHECK(quellar::ChangeFileExt(path, ext, locale) == path);

  // A name matches itself, "*" and "*" with its extension, character by character.
  const bool plainName = name.find_first_of("*?") == std::string::npos;
  FUZZ_CHECK(!plainName || quellar::MatchesPattern(name, name, locale));
  FUZZ_CHECK(quellar::MatchesPattern("*", name, locale));
  FUZZ_CHECK(!plainName || quellar::MatchesPattern("*" + ext, name, locale));
  const size_t characters = quellar::CharacterCount(path, locale);
  FUZZ_CHECK(characters <= path.size() && characters * 2 >= path.size());

  const std::string upper = quellar::UpperCaseAscii(path);
  FUZZ_CHECK(upper.size() == path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    FUZZ_CHECK(upper[i] == ((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c));
  }
  return 0;
}
