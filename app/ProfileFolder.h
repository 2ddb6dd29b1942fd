#pragma once
#include <cstddef>
#include <string>

namespace quellar {

class TRegistry;

// Where Wallpaper1.bmp goes, below the local application-data folder.
constexpr const char* kConvertedPictureTail = "\\Microsoft\\Wallpaper1.bmp";

// The user's local application-data folder in the form the code page's calls
// open (its short form where the code page cannot hold the long one), leaving
// `room` characters for a name put after it; empty where it cannot be used.
// Every file the program keeps there is named from this one form.
std::string LocalAppDataFolder(TRegistry& registry, size_t room);

// Wallpaper1.bmp's path; raises where the code page's calls cannot use it.
std::string ConvertedPicturePath(TRegistry& registry);

// The round's file, the list of pictures left out and the history of changes
// of `programFolder`, in the local application-data folder of the user whose
// they are; empty where that folder cannot be used.
std::string RoundStatePath(TRegistry& registry, const std::string& programFolder);
std::string LeftOutListPath(TRegistry& registry, const std::string& programFolder);
std::string HistoryPath(TRegistry& registry, const std::string& programFolder);

}  // namespace quellar
