#pragma once
#include <optional>
#include <string>

#include "platform/win32/WindowsSupport.h"

namespace quellar {

// Between the program's 8-bit texts and the UTF-16 of the W functions.

std::wstring WideFrom(const std::string& text, UINT codePage = CP_ACP);
// The system code page's form of `wide`, or nullopt when it has no form for a character.
std::optional<std::string> ExactAnsiFrom(const std::wstring& wide);
// The system code page's form with its stand-ins for what it lacks, as the A
// functions report such a text; fit only to be shown.
std::string LossyAnsiFrom(const std::wstring& wide);

}  // namespace quellar
