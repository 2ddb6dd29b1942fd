/*
 * Splits CP936 paths into folder, name and extension, matches names against wildcards, and counts
 * characters. The path functions cut at the index LastDelimiter finds, while matching and counting
 * advance by CharacterLength. Both helpers ask the Locale for lead bytes, so a trail byte is not
 * mistaken for a separator or a wildcard. No state is kept between calls.
 */
#include "core/PathText.h"

#include "platform/Locale.h"

namespace quellar {

namespace {

// Index of the last byte of `path` found in `delimiters` that is not the second
// byte of a double-byte character, or npos.
size_t LastDelimiter(const std::string& path, const char* delimiters, const Locale& locale) {
  // The scan runs forward because a byte's role depends on the one before it: from the end, 0x5C
  // could be a backslash or half a character. A lead byte that ends the text has no partner and is
  // compared like a single byte.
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
  // Searching for the separators too keeps a folder's dot out: in "C:\a.b\c" the last hit is the
  // "\" at 6, not the dot at 4, so there is no extension.
  size_t dot = LastDelimiter(path, ".\\:", locale);
  if (dot == std::string::npos || path[dot] != '.') return std::string::npos;
  return dot;
}

// `at` must lie inside the text and at the start of a character; a lead byte in last place counts
// as one byte.
size_t CharacterLength(const std::string& text, size_t at, const Locale& locale) {
  return locale.IsLeadByte(static_cast<uint8_t>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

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
  // `ext` must bring its own dot, since none is added.
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

// The last "*" seen is the only one to go back to: a later match for it can
// only help what follows.
bool MatchesPattern(const std::string& pattern, const std::string& name, const Locale& locale) {
  // With "*ab" and "aab", the star first takes nothing and "a" matches, but "b" fails against the
  // second "a". The star then takes one character, and "ab" matches from index 1.
  size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
      continue;
    }
    const size_t nameLength = CharacterLength(name, n, locale);
    if (p < pattern.size()) {
      // "?" is one byte in the pattern but may consume two in the name, so the two lengths are
      // kept apart.
      const size_t patternLength = pattern[p] == '?' ? 1 : CharacterLength(pattern, p, locale);
      const bool same = pattern[p] == '?' ||
                        (patternLength == nameLength &&
                         (nameLength == 1 ? FoldAscii(pattern[p]) == FoldAscii(name[n])
                                          : pattern.compare(p, 2, name, n, 2) == 0));
      if (same) {
        p += patternLength;
        n += nameLength;
        continue;
      }
    }
    if (starP == std::string::npos) return false;
    p = starP + 1;
    // Growing the star's run by a whole character keeps the retry from starting on a trail byte.
    starN += CharacterLength(name, starN, locale);
    n = starN;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

size_t CharacterCount(const std::string& text, const Locale& locale) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += CharacterLength(text, at, locale)) ++count;
  return count;
}

std::string UpperCaseAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace quellar
