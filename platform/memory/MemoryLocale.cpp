#include "platform/memory/MemoryServices.h"

#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace quellar {

namespace {

// Windows' word sort, as far as file names need it: hyphens and apostrophes
// count only between names that are otherwise equal; then symbols come first,
// in the order below, then digits, then letters without case, then double-byte
// characters (by their bytes).
constexpr const char kSymbolOrder[] = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

bool IsIgnored(uint8_t byte) { return byte == '-' || byte == '\''; }

uint32_t Weight(uint8_t byte) {
  if (byte >= '0' && byte <= '9') return 0x200 + byte;
  if (byte >= 'a' && byte <= 'z') return 0x300 + byte;
  if (byte >= 'A' && byte <= 'Z') return 0x300 + byte - 'A' + 'a';
  if (byte >= 0x80) return 0x10000 + (byte << 8);
  const char* symbol = byte ? std::strchr(kSymbolOrder, byte) : nullptr;
  return symbol ? 0x100 + static_cast<uint32_t>(symbol - kSymbolOrder) : byte;  // control characters first
}

struct Weights {
  std::vector<uint32_t> primary;
  size_t ignored = 0;
};

Weights WeightsOf(const std::string& text, const MemoryLocale& locale) {
  Weights weights;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (IsIgnored(byte)) {
      ++weights.ignored;
    } else if (locale.IsLeadByte(byte) && i + 1 < text.size()) {
      weights.primary.push_back(Weight(byte) + static_cast<uint8_t>(text[++i]));
    } else {
      weights.primary.push_back(Weight(byte));
    }
  }
  return weights;
}

}  // namespace

int MemoryLocale::CompareText(const std::string& a, const std::string& b) const {
  const Weights left = WeightsOf(a, *this);
  const Weights right = WeightsOf(b, *this);
  if (left.primary != right.primary) return left.primary < right.primary ? -1 : 1;
  if (left.ignored != right.ignored) return left.ignored < right.ignored ? -1 : 1;
  return 0;
}

// Each primary weight plus one, so that the zeros after the last one sort a
// shorter list first; then the count of passed-over characters.
std::string MemoryLocale::SortKey(const std::string& text) const {
  const Weights weights = WeightsOf(text, *this);
  std::string key;
  auto append = [&key](uint64_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) key += static_cast<char>((value >> shift) & 0xFF);
  };
  for (uint32_t weight : weights.primary) append(uint64_t{weight} + 1, 4);
  append(0, 4);
  append(weights.ignored, 8);
  return key;
}

namespace {

// CP936 and UTF-8 through iconv; nullopt where it stops.
std::optional<std::string> Converted(const char* to, const char* from, const std::string& text) {
  iconv_t converter = ::iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* outAt = &out[0];
  size_t outLeft = out.size();
  const size_t done = ::iconv(converter, &in, &inLeft, &outAt, &outLeft);
  ::iconv_close(converter);
  if (done == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::string MemoryLocale::ToUtf8(const std::string& text) const { return Converted("UTF-8", "GBK", text).value_or(""); }

std::optional<std::string> MemoryLocale::FromUtf8(const std::string& utf8) const {
  return Converted("GBK", "UTF-8", utf8);
}

namespace {

uint32_t UpperCase(uint32_t c) {
  const bool lower = (c >= 'a' && c <= 'z') || (c >= 0xFF41 && c <= 0xFF5A) ||  // ASCII, full-width
                     (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F);  // Greek, Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // Cyrillic with marks (ё)
  return lower ? c - 0x20 : c;
}

}  // namespace

std::string MemoryLocale::FileNameKey(const std::string& text) const {
  const std::optional<std::string> wide = Converted("UTF-32LE", "GBK", text);
  if (!wide) return text;
  std::string upper = *wide;
  for (size_t i = 0; i + 3 < upper.size(); i += 4) {
    uint32_t c = 0;
    for (int k = 3; k >= 0; --k) c = (c << 8) | static_cast<uint8_t>(upper[i + k]);
    c = UpperCase(c);
    for (int k = 0; k < 4; ++k) upper[i + k] = static_cast<char>((c >> (8 * k)) & 0xFF);
  }
  return Converted("UTF-8", "UTF-32LE", upper).value_or(text);
}

}  // namespace quellar
