/*
 * Reads and extends a text file of picture names, and takes those names out of a list of pictures.
 * Reading goes from ReadStart through ParseLeftOut, which cuts, checks and splits the bytes and
 * converts each line to the code page. AddToLeftOut uses the same parser to look for duplicates,
 * but writes back the original bytes with one line more. WithoutLeftOut compares names byte for
 * byte, so a different spelling leaves a picture in.
 */
#include "wallpaper/LeftOutList.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "core/Exception.h"
#include "core/Fnv1a.h"
#include "picture/ReplacedFile.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"

namespace quellar {

namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// At most `limit` bytes of the file; nullopt when it cannot be opened.
std::optional<std::string> ReadStart(FileSystem& files, const std::string& path, size_t limit) {
  const std::unique_ptr<InputFile> file = files.OpenRead(path);
  if (!file) return std::nullopt;
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(file->Size(), limit)), '\0');
  // Read may give less than the size asked for, so the string shrinks to what came.
  bytes.resize(file->Read(&bytes[0], bytes.size()));
  return bytes;
}

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms,
// surrogates or values past U+10FFFF.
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
    // The last byte needed is at i + extra: in a text of 3 bytes, a three-byte character starting
    // at 1 would need index 3.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const uint8_t next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    // Indexed by the number of continuation bytes. E0 80 80 decodes to 0, below the 0x800 that
    // three bytes must reach, and is refused as overlong.
    const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (value < least[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// The names in the list's bytes, of which only the first kMaxLeftOutBytes count.
std::vector<std::string> ParseLeftOut(const std::string& bytes, const Locale& locale) {
  std::string text = bytes.substr(0, kMaxLeftOutBytes);
  if (text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) text.erase(0, kByteOrderMark.size());
  // Cut short by the limit: the last line may be only part of one.
  if (bytes.size() >= kMaxLeftOutBytes) text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n'));
  // Bytes that are no UTF-8 are a damaged list, not a list of other names.
  if (!IsUtf8(text)) return {};
  std::vector<std::string> names;
  size_t start = 0;
  // Blank lines and lines that cannot be converted count towards the limit too.
  for (size_t lines = 0; start < text.size() && lines < kMaxLeftOutLines; ++lines) {
    size_t end = text.find('\n', start);
    // The last line need not end in a line break.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::optional<std::string> name = locale.FromUtf8(line);
    if (name) names.push_back(*name);
  }
  return names;
}

}  // namespace

// The name depends on the folder's exact text, so another spelling of the same folder gives
// another list.
std::string LeftOutListName(const std::string& programFolder) {
  return "QuellarLeftOut-" + Hex16(Fnv1a64(programFolder)) + ".txt";
}

std::vector<std::string> LoadLeftOut(FileSystem& files, const std::string& path, const Locale& locale) {
  const std::optional<std::string> read = ReadStart(files, path, kMaxLeftOutBytes);
  return read ? ParseLeftOut(*read, locale) : std::vector<std::string>();
}

bool AddToLeftOut(FileSystem& files, const std::string& path, const std::string& name, const Locale& locale) {
  // Read without a limit, because the whole file is written back and a cut would lose its tail.
  const std::optional<std::string> listed = ReadStart(files, path, SIZE_MAX);
  const std::vector<std::string> names = listed ? ParseLeftOut(*listed, locale) : std::vector<std::string>();
  if (std::find(names.begin(), names.end(), name) != names.end()) return false;
  std::string bytes = listed ? *listed : kByteOrderMark;
  // A last line left open by an editor is closed first, or the new name would be joined to it.
  if (!bytes.empty() && bytes != kByteOrderMark && bytes.back() != '\n') bytes += "\r\n";
  bytes += locale.ToUtf8(name) + "\r\n";
  try {
    // The lambda's result tells ReplaceFile whether the write succeeded.
    ReplaceFile(files, path, [&](OutputFile& file) { return file.WriteAt(0, bytes.data(), bytes.size()); });
  } catch (const Exception&) {
    return false;
  }
  return true;
}

std::vector<std::string> WithoutLeftOut(const std::vector<std::string>& pictures,
                                        const std::vector<std::string>& leftOut) {
  // A set keeps each lookup short for long lists; the order of pictures comes from the loop.
  const std::set<std::string> out(leftOut.begin(), leftOut.end());
  std::vector<std::string> kept;
  for (const std::string& picture : pictures) {
    if (out.count(picture) == 0) kept.push_back(picture);
  }
  return kept.empty() ? pictures : kept;
}

}  // namespace quellar
