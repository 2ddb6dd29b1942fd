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
// Whether `name` matches the wildcard `pattern` as the system's file search
// matches one name: "*" any run of characters, "?" any one, letters "a" to "z"
// without case; a double-byte character is one character.
bool MatchesPattern(const std::string& pattern, const std::string& name, const Locale& locale);
// Characters, a double-byte character counting once, as the UTF-16 calls count them.
size_t CharacterCount(const std::string& text, const Locale& locale);
// Only "a" to "z" change.
std::string UpperCaseAscii(std::string text);
// In double quotes, as a command line must give a path that may hold blanks.
// `path` names something below `folder` (which ends with a backslash).
inline bool IsBelowFolder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

inline std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace quellar
