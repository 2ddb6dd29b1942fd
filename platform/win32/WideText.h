#pragma once
#include <algorithm>
#include <optional>
#include <string>

#include "platform/CodePagePath.h"
#include "platform/win32/WindowsSupport.h"

namespace quellar {

// Between the program's 8-bit texts and the UTF-16 of the W functions.

std::wstring WideFrom(const std::string& text, UINT codePage = CP_ACP);
// The system code page's form of `wide`, or nullopt when it has no form for a character.
std::optional<std::string> ExactAnsiFrom(const std::wstring& wide);
// The system code page's form with its stand-ins for what it lacks, as the A
// functions report such a text; fit only to be shown.
std::string LossyAnsiFrom(const std::wstring& wide);

// A full path (of a file or folder that exists) as the A functions can open it:
// itself, without any "\\?\" prefix, when the code page holds it and it is
// shorter than MAX_PATH by `room` characters (for a name put after it), else its
// short form when that is. An empty path is Usable and stays empty.
CodePagePath CodePageFormOfPath(const std::wstring& path, size_t room = 0);

// Calls `get(buffer, size)`, which returns the length it wrote or, when cut
// short, one that fills the buffer or more: grows the buffer and asks again.
// Empty when the call fails.
template <typename Get>
std::wstring GrowingCall(Get get) {
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = get(&text[0], static_cast<DWORD>(text.size()));
    if (length == 0) return std::wstring();
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    if (text.size() >= 65536) return std::wstring();
    text.resize(std::max<size_t>(text.size() * 2, length + 1));
  }
}

}  // namespace quellar
