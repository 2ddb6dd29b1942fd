/*
 * Checks that the error box text gains a full stop when its last byte is above 0x2E and otherwise
 * stays as it is, empty text included; the comparison is unsigned, so 0xFE, negative as a signed
 * char, gains one.
 */
#include "app/Application.h"

#include <gtest/gtest.h>

namespace quellar {
namespace {

TEST(ErrorBox, AddsAFullStopOnlyAfterBytesThatSortAfterTheDot) {
  const std::pair<std::string, std::string> cases[] = {
      {"Stream read error", "Stream read error."},
      {"JPEG error #42", "JPEG error #42."},
      {"Failed to set data for 'Quellar'", "Failed to set data for 'Quellar'"},
      {"Cannot open file ", "Cannot open file "},
      {"Done!", "Done!"},
      {"(x)", "(x)"},
      {"a,", "a,"},
      {"a-", "a-"},
      {"a.", "a."},
      {"a/", "a/."},
      {"\xCE\xC4\xBC\xFE", "\xCE\xC4\xBC\xFE."},  // a double-byte last character
      {"", ""},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

}  // namespace
}  // namespace quellar
