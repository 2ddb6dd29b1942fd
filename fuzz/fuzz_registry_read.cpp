// A registry value anyone with write access may have set to any type and bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/Exception.h"
#include "platform/memory/MemoryRegistryStore.h"
#include "registry/Registry.h"

// The first four bytes are the value type (little-endian), the rest its data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t type = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
  const std::vector<uint8_t> bytes(data + 4, data + size);
  const std::string key = "Software\\Quellar";

  quellar::MemoryRegistryStore store;
  store.SetValue(quellar::RegistryRoot::CurrentUser, key, "V", quellar::RegistryValue{type, bytes});
  quellar::TRegistry registry(store);
  FUZZ_CHECK(registry.OpenKey(key, false));
  FUZZ_CHECK(registry.ValueExists("V"));

  const bool stringType = type == quellar::kRegSz || type == quellar::kRegExpandSz;
  std::string text;
  try {
    text = registry.ReadString("V");
  } catch (const quellar::ERegistryException& error) {
    FUZZ_CHECK(error.Message() == "Invalid data type for 'V'");
    FUZZ_CHECK(!stringType && !bytes.empty());
    return 0;
  }
  FUZZ_CHECK(text.find('\0') == std::string::npos);
  FUZZ_CHECK(std::string(bytes.begin(), bytes.end()).compare(0, text.size(), text) == 0);
  if (stringType) {
    // Up to the first NUL, or the whole data when it has none.
    FUZZ_CHECK(text.size() == bytes.size() || bytes[text.size()] == 0);
  } else {
    FUZZ_CHECK(bytes.empty() && text.empty());
  }
  return 0;
}
