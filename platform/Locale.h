#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace quellar {

// The system's ANSI code page and the user's collation.
class Locale {
 public:
  virtual ~Locale() = default;
  virtual bool IsLeadByte(uint8_t byte) const = 0;
  // Case-insensitive order of the user's locale, as a sorted list box uses it: <0, 0, >0.
  virtual int CompareText(const std::string& a, const std::string& b) const = 0;
  // Bytes whose plain order is CompareText's order, equal for texts it finds
  // equal: for sorting a long list with one conversion per text.
  virtual std::string SortKey(const std::string& text) const = 0;
  // The code page's text as UTF-8.
  virtual std::string ToUtf8(const std::string& text) const = 0;
  // UTF-8 in the code page; nullopt for bytes that are no UTF-8 or a character
  // the code page cannot hold.
  virtual std::optional<std::string> FromUtf8(const std::string& utf8) const = 0;
  // The text in UTF-8 with every letter in upper case as the file system folds
  // case: two names it takes for one file's give the same key.
  virtual std::string FileNameKey(const std::string& text) const = 0;
};

}  // namespace quellar
