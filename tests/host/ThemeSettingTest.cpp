// Windows' light or dark mode, as the run reads it.
#include <gtest/gtest.h>

#include <optional>

#include "TestMachine.h"
#include "app/ThemeSetting.h"

namespace quellar {
namespace {

using namespace quellar::testing;

// Each case goes through ReadThemeMode on its own registry; Dark needs both the DWORD type and a
// value of zero, and anything absent or malformed falls back to Light.
TEST(ThemeSetting, OnlyAReadableDwordZeroIsDarkMode) {
  struct Case {
    const char* name;
    bool keyThere;
    std::optional<RegistryValue> value;
    ThemeMode expected;
  };
  // DWORD bytes are little-endian, so {0, 1, 0, 0} is 256: a reader that checked only the first
  // byte would wrongly call it dark.
  const Case cases[] = {
      {"dark", true, RegistryValue{kRegDword, {0, 0, 0, 0}}, ThemeMode::Dark},
      {"light", true, RegistryValue{kRegDword, {1, 0, 0, 0}}, ThemeMode::Light},
      {"another non-zero number", true, RegistryValue{kRegDword, {0, 1, 0, 0}}, ThemeMode::Light},
      {"missing value", true, std::nullopt, ThemeMode::Light},
      {"missing key", false, std::nullopt, ThemeMode::Light},
      {"text \"0\"", true, RegistryValue{kRegSz, {'0', 0}}, ThemeMode::Light},
      {"binary zeros", true, RegistryValue{kRegBinary, {0, 0, 0, 0}}, ThemeMode::Light},
      {"a DWORD of no bytes", true, RegistryValue{kRegDword, {}}, ThemeMode::Light},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store for each case keeps an earlier value from filling in for the missing value or
    // key.
    MemoryRegistryStore store;
    if (c.keyThere) store.CreateKey(kHkcu, layout::kPersonalizeKey);
    if (c.value) store.SetValue(kHkcu, layout::kPersonalizeKey, layout::kSystemUsesLightThemeValue, *c.value);
    EXPECT_EQ(ReadThemeMode(store), c.expected);
  }
}

}  // namespace
}  // namespace quellar
