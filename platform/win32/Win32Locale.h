/*
 * Compares and converts code page text through Windows: sorting follows the user's locale and
 * ignores case, while file name keys use invariant upper-casing.
 */
#pragma once
#include "platform/Locale.h"

namespace quellar {

class Win32Locale final : public Locale {
 public:
  bool IsLeadByte(uint8_t byte) const override;
  int CompareText(const std::string& a, const std::string& b) const override;
  std::string SortKey(const std::string& text) const override;
  std::string ToUtf8(const std::string& text) const override;
  std::optional<std::string> FromUtf8(const std::string& utf8) const override;
  std::string FileNameKey(const std::string& text) const override;
};

}  // namespace quellar
