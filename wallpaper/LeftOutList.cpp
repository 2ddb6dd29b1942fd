#include "wallpaper/LeftOutList.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "core/Exception.h"
#include "core/Fnv1a.h"
#include "core/TextEncoding.h"
#include "picture/ReplacedFile.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"

namespace quellar {

namespace {

// At most `limit` bytes of the file; nullopt when it cannot be opened, or when
// a read stops before `limit` or the end (a read error).
std::optional<std::string> ReadStart(FileSystem& files, const std::string& path, size_t limit) {
  const std::unique_ptr<InputFile> file = files.OpenRead(path);
  if (!file) return std::nullopt;
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(file->Size(), limit)), '\0');
  if (file->Read(&bytes[0], bytes.size()) != bytes.size()) return std::nullopt;
  return bytes;
}

bool IsUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf16BigEndian;
}

// The list as it was read.
struct ListText {
  TextEncoding encoding;
  // The lines, in UTF-8 (the code page's bytes for a list in the code page),
  // cut to the bytes read.
  std::string text;
};

// The list's first kMaxLeftOutBytes, which alone count.
ListText Decode(const std::string& bytes) {
  std::string head = bytes.substr(0, kMaxLeftOutBytes);
  const bool cut = bytes.size() >= kMaxLeftOutBytes;
  // Cut short by the limit, the last line may be only part of one, and a
  // character cut in two is no UTF-8.
  const auto lastLineOut = [cut](std::string& text) {
    if (cut) text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n'));
  };
  TextEncoding encoding = DetectEncoding(head);
  if (IsUtf16(encoding)) {
    std::string text = Utf8FromUtf16(head.substr(2), encoding == TextEncoding::Utf16BigEndian);
    lastLineOut(text);
    return {encoding, text};
  }
  if (cut) {
    lastLineOut(head);
    encoding = DetectEncoding(head);
  }
  if (head.compare(0, 3, kUtf8ByteOrderMark) == 0) head.erase(0, 3);
  return {encoding, head};
}

std::vector<std::string> NamesOf(const ListText& list, const Locale& locale) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t lines = 0; start < list.text.size() && lines < kMaxLeftOutLines; ++lines) {
    size_t end = list.text.find('\n', start);
    if (end == std::string::npos) end = list.text.size();
    std::string line = list.text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (list.encoding == TextEncoding::CodePage) {
      names.push_back(line);
    } else if (const std::optional<std::string> name = locale.FromUtf8(line)) {
      names.push_back(*name);
    }
  }
  return names;
}

// What a name is to the file system: any letter case, either slash, without
// the trailing blanks and dots Windows drops from a path.
std::string NameKey(const std::string& name, const Locale& locale) {
  std::string key = locale.FileNameKey(name);
  std::replace(key.begin(), key.end(), '/', '\\');
  key.erase(key.find_last_not_of(" .") + 1);
  return key;
}

// `bytes` with `name` as a new last line in `encoding`; nullopt where that
// cannot hold it.
std::optional<std::string> WithLine(std::string bytes, TextEncoding encoding, const std::string& name,
                                    const Locale& locale) {
  const bool bigEndian = encoding == TextEncoding::Utf16BigEndian;
  std::string line = name;
  if (encoding != TextEncoding::CodePage) {
    line = locale.ToUtf8(name);
    if (line.empty()) return std::nullopt;
  }
  line += "\r\n";
  // The last line ended before the new one: "\r\n", or "\n" after a "\r".
  const auto lineEnd = [](const std::string& end) { return end == "\n" ? "" : end == "\r" ? "\n" : "\r\n"; };
  if (IsUtf16(encoding)) {
    // An odd last byte is made a whole unit, so that the new line is read.
    if (bytes.size() % 2 != 0) bytes += '\0';
    const std::string end = bytes.size() > 2 ? Utf8FromUtf16(bytes.substr(bytes.size() - 2), bigEndian) : "\n";
    return bytes + Utf16FromUtf8(lineEnd(end) + line, bigEndian);
  }
  const bool empty = bytes.empty() || bytes == kUtf8ByteOrderMark;
  return bytes + lineEnd(empty ? "\n" : bytes.substr(bytes.size() - 1)) + line;
}

}  // namespace

// The name depends on the folder's exact text, so another spelling of the same folder gives
// another list.
std::string LeftOutListName(const std::string& programFolder) {
  return "QuellarLeftOut-" + Hex16(Fnv1a64(programFolder)) + ".txt";
}

std::vector<std::string> LoadLeftOut(FileSystem& files, const std::string& path, const Locale& locale) {
  const std::optional<std::string> read = ReadStart(files, path, kMaxLeftOutBytes);
  return read ? NamesOf(Decode(*read), locale) : std::vector<std::string>();
}

bool AddToLeftOut(FileSystem& files, const std::string& path, const std::string& name, const Locale& locale) {
  const std::optional<std::string> listed = ReadStart(files, path, SIZE_MAX);
  // Held open by another program, refused or unreadable: the user's lines are
  // not to be replaced by one.
  if (!listed && !files.Find(path).empty()) return false;
  const ListText list = Decode(listed.value_or(std::string()));
  const std::string key = NameKey(name, locale);
  for (const std::string& listedName : NamesOf(list, locale)) {
    if (NameKey(listedName, locale) == key) return false;
  }
  const std::optional<std::string> bytes = listed ? WithLine(*listed, list.encoding, name, locale)
                                                  : WithLine(kUtf8ByteOrderMark, TextEncoding::Utf8, name, locale);
  if (!bytes) return false;
  try {
    ReplaceFile(files, path, [&](OutputFile& file) { return file.WriteAt(0, bytes->data(), bytes->size()); });
  } catch (const Exception&) {
    return false;
  }
  return true;
}

std::vector<std::string> WithoutLeftOut(const std::vector<std::string>& pictures,
                                        const std::vector<std::string>& leftOut, const Locale& locale) {
  if (leftOut.empty()) return pictures;
  std::set<std::string> out;
  for (const std::string& name : leftOut) out.insert(NameKey(name, locale));
  std::vector<std::string> kept;
  for (const std::string& picture : pictures) {
    if (out.count(NameKey(picture, locale)) == 0) kept.push_back(picture);
  }
  return kept.empty() ? pictures : kept;
}

}  // namespace quellar
