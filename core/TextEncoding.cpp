#include "core/TextEncoding.h"

#include <cstdint>

namespace quellar {

namespace {

void AppendUtf8(std::string& out, uint32_t value) {
  if (value < 0x80) {
    out += static_cast<char>(value);
  } else if (value < 0x800) {
    out += static_cast<char>(0xC0 | (value >> 6));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    out += static_cast<char>(0xE0 | (value >> 12));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (value >> 18));
    out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  }
}

void AppendUnit(std::string& out, uint32_t unit, bool bigEndian) {
  const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

TextEncoding DetectEncoding(const std::string& bytes) {
  if (bytes.compare(0, 2, "\xFF\xFE") == 0) return TextEncoding::Utf16LittleEndian;
  if (bytes.compare(0, 2, "\xFE\xFF") == 0) return TextEncoding::Utf16BigEndian;
  if (bytes.compare(0, 3, kUtf8ByteOrderMark) == 0 || IsUtf8(bytes)) return TextEncoding::Utf8;
  return TextEncoding::CodePage;
}

std::string ByteOrderMarkOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return kUtf8ByteOrderMark;
    case TextEncoding::Utf16LittleEndian:
      return "\xFF\xFE";
    case TextEncoding::Utf16BigEndian:
      return "\xFE\xFF";
    case TextEncoding::CodePage:
      break;
  }
  return std::string();
}

bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    size_t extra;
    uint32_t value;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      value = lead & 0x07;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const uint8_t next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (value < least[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string Utf8FromUtf16(const std::string& bytes, bool bigEndian) {
  std::string out;
  const auto unitAt = [&](size_t i) {
    const uint32_t first = static_cast<uint8_t>(bytes[i]), second = static_cast<uint8_t>(bytes[i + 1]);
    return bigEndian ? (first << 8) | second : (second << 8) | first;
  };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint32_t unit = unitAt(i);
    if (IsHighSurrogate(unit) && i + 3 < bytes.size() && IsLowSurrogate(unitAt(i + 2))) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
      i += 2;
    } else {
      AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? 0xFFFD : unit);
    }
  }
  return out;
}

std::string Utf16FromUtf8(const std::string& utf8, bool bigEndian) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t lead = static_cast<uint8_t>(utf8[i]);
    const size_t extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    uint32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (size_t k = 1; k <= extra && i + k < utf8.size(); ++k) value = (value << 6) | (utf8[i + k] & 0x3F);
    i += extra + 1;
    if (value >= 0x10000) {
      AppendUnit(out, 0xD800 + ((value - 0x10000) >> 10), bigEndian);
      AppendUnit(out, 0xDC00 + ((value - 0x10000) & 0x3FF), bigEndian);
    } else {
      AppendUnit(out, value, bigEndian);
    }
  }
  return out;
}

}  // namespace quellar
