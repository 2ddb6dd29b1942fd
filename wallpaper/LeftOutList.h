#pragma once
#include <string>
#include <vector>

namespace quellar {

class FileSystem;
class Locale;

// The user's list of pictures never to show again, one file per program folder
// in their local application-data folder: one picture a line as its path below
// the program's folder ("2019\海边\sea.jpg"), CRLF. Made to be read and edited
// in Notepad, so it is read in whatever encoding Notepad saved it (see
// DetectEncoding): UTF-8, UTF-16 or the system's code page. A line names a
// picture as the file system would: in any letter case, with "/" for "\", and
// trailing blanks and dots left out.

// Only this much of a list is read.
constexpr size_t kMaxLeftOutBytes = 8u << 20;
constexpr size_t kMaxLeftOutLines = 100000;

// "QuellarLeftOut-<the folder's key>.txt", the key as the round's file has it.
std::string LeftOutListName(const std::string& programFolder);

// The names the list holds, in the code page; empty when there is no list or it
// cannot be read. A line the code page cannot hold names no listed picture and
// is passed over.
std::vector<std::string> LoadLeftOut(FileSystem& files, const std::string& path, const Locale& locale);

// Adds `name` as the list's last line in the list's own encoding, keeping every
// byte the list had: the file is replaced as ReplaceFile replaces one. A new
// list is UTF-8 and starts with a byte-order mark, for Notepads that guess
// otherwise. False, and nothing written, when the list is there but cannot be
// read whole, when it could not be written, or when a line names `name`
// already.
bool AddToLeftOut(FileSystem& files, const std::string& path, const std::string& name, const Locale& locale);

// `pictures` without those `leftOut` names; all of them where that would leave none.
std::vector<std::string> WithoutLeftOut(const std::vector<std::string>& pictures,
                                        const std::vector<std::string>& leftOut, const Locale& locale);

}  // namespace quellar
