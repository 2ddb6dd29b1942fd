#pragma once
#include <string>
#include <vector>

namespace quellar {

class FileSystem;
class Locale;

// The user's list of pictures never to show again, one file per program folder
// in their local application-data folder: UTF-8 text (a byte-order mark
// allowed), one picture a line as its path below the program's folder
// ("2019\海边\sea.jpg"), CRLF. Made to be read and edited in Notepad.

// Only this much of a list is read.
constexpr size_t kMaxLeftOutBytes = 8u << 20;
constexpr size_t kMaxLeftOutLines = 100000;

// "QuellarLeftOut-<the folder's key>.txt", the key as the round's file has it.
std::string LeftOutListName(const std::string& programFolder);

// The names the list holds, in the code page; empty when there is no list or it
// cannot be read, or where its bytes are no UTF-8. A line the code page cannot
// hold names no listed picture and is passed over.
std::vector<std::string> LoadLeftOut(FileSystem& files, const std::string& path, const Locale& locale);

// Adds `name` as the list's last line, keeping every byte the list had: the
// file is replaced as ReplaceFile replaces one. A new list starts with a
// byte-order mark, for Notepads that guess otherwise. False when it could not
// be written or `name` was there already.
bool AddToLeftOut(FileSystem& files, const std::string& path, const std::string& name, const Locale& locale);

// `pictures` without those `leftOut` names; all of them where that would leave none.
std::vector<std::string> WithoutLeftOut(const std::vector<std::string>& pictures,
                                        const std::vector<std::string>& leftOut);

}  // namespace quellar
