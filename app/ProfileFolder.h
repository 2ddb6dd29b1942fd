#pragma once
#include <cstddef>
#include <string>

namespace quellar {

class TRegistry;

// The user's local application-data folder in the form the code page's calls
// open (its short form where the code page cannot hold the long one), leaving
// `room` characters for a name put after it; empty where it cannot be used.
// Every file the program keeps there is named from this one form.
std::string LocalAppDataFolder(TRegistry& registry, size_t room);

}  // namespace quellar
