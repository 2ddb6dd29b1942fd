#include "core/PathText.h"

#include "platform/Locale.h"

namespace quellar {

namespace {

// Index of the last byte of `path` found in `delimiters` that is not the second
// byte of a double-byte character, or npos.
size_t LastDelimiter(const std::string& path, const char* delimiters, const Locale& locale) {
  size_t found = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    if (locale.IsLeadByte(static_cast<uint8_t>(path[i])) && i + 1 < path.size()) {
      ++i;  // skip the trail byte: it can look like "\" (0x5C) in CP936
      continue;
    }
    for (const char* d = delimiters; *d; ++d) {
      if (path[i] == *d) found = i;
    }
  }
  return found;
}

size_t ExtensionStart(const std::string& path, const Locale& locale) {
  size_t dot = LastDelimiter(path, ".\\:", locale);
  if (dot == std::string::npos || path[dot] != '.') return std::string::npos;
  return dot;
}

}  // namespace

std::string ExtractFilePath(const std::string& path, const Locale& locale) {
  size_t end = LastDelimiter(path, "\\:", locale);
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

std::string ExtractFileName(const std::string& path, const Locale& locale) {
  size_t end = LastDelimiter(path, "\\:", locale);
  return end == std::string::npos ? path : path.substr(end + 1);
}

std::string ExtractFileExt(const std::string& path, const Locale& locale) {
  size_t dot = ExtensionStart(path, locale);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext, const Locale& locale) {
  size_t dot = ExtensionStart(path, locale);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

std::string UpperCaseAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace quellar
