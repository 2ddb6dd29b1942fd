#pragma once
#include <string>

// How a text file the user edits in Notepad is encoded, and Unicode's own forms.
namespace quellar {

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, CodePage };

constexpr const char* kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// As Notepad reads a file from its first bytes: a UTF-8 byte-order mark or
// well-formed UTF-8 is UTF-8, a UTF-16 byte-order mark (either order) UTF-16,
// anything else the system's code page.
TextEncoding DetectEncoding(const std::string& bytes);

// The byte-order mark the encoding's files start with; empty for the code page.
std::string ByteOrderMarkOf(TextEncoding encoding);

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms,
// surrogates or values past U+10FFFF.
bool IsUtf8(const std::string& text);

// UTF-16 code units, two bytes each in the given order, as UTF-8; an unpaired
// surrogate becomes U+FFFD and an odd last byte is left out.
std::string Utf8FromUtf16(const std::string& bytes, bool bigEndian);
// Well-formed UTF-8 as UTF-16 code units in the given order.
std::string Utf16FromUtf8(const std::string& utf8, bool bigEndian);

}  // namespace quellar
