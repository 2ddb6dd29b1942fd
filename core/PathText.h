#pragma once
#include <string>

namespace quellar {

class Locale;

// Path parts of CP936 text: a "\", ":" or "." byte that is the second byte of a
// double-byte character is no separator.

// Up to and including the last "\" or ":"; empty when there is none.
std::string ExtractFilePath(const std::string& path, const Locale& locale);
// After the last "\" or ":".
std::string ExtractFileName(const std::string& path, const Locale& locale);
// From the last "." after the last "\" or ":", dot included; empty when there is none.
std::string ExtractFileExt(const std::string& path, const Locale& locale);
// `path` with its extension replaced by `ext` (appended when it has none).
std::string ChangeFileExt(const std::string& path, const std::string& ext, const Locale& locale);
// Only "a" to "z" change.
std::string UpperCaseAscii(std::string text);

}  // namespace quellar
