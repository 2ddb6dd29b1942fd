#pragma once

// Every registry key and value the program touches.
namespace quellar::layout {

// HKEY_LOCAL_MACHINE
constexpr const char* kCurrentVersionKey = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kVersionNumberValue = "VersionNumber";
// Also below HKEY_CURRENT_USER: the user's own autostart entry on N machines.
constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunServicesKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices";
constexpr const char* kAutostartValue = "Quellar";
constexpr const char* kDeferredApplyValue = "QuellarTemp";

// HKEY_CURRENT_USER
constexpr const char* kDesktopKey = "Control Panel\\desktop";
constexpr const char* kWallpaperValue = "Wallpaper";
constexpr const char* kWallpaperStyleValue = "WallpaperStyle";
constexpr const char* kTileWallpaperValue = "TileWallpaper";

constexpr const char* kGeneralKey = "Software\\Microsoft\\Internet Explorer\\Desktop\\General";
constexpr const char* kLastWallpaperValue = "LastWallpaper";
constexpr const char* kLastDateValue = "LastDate";
// The screens Wallpaper1.bmp was made for: "WxH+X+Y" a monitor, primary first.
constexpr const char* kLastScreensValue = "LastScreens";
// The other monitors' pictures, in the order of the screens: "LastWallpaper2" on.
constexpr const char* kLastMonitorWallpaperPrefix = "LastWallpaper";
constexpr const char* kBackupWallpaperValue = "BackupWallpaper";
constexpr const char* kWallpaperFileTimeValue = "WallpaperFileTime";

constexpr const char* kComponentsKey = "Software\\Microsoft\\Internet Explorer\\Desktop\\Components";
constexpr const char* kGeneralFlagsValue = "GeneralFlags";

constexpr const char* kExplorerKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
constexpr const char* kShellStateValue = "ShellState";

constexpr const char* kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kLocalAppDataValue = "Local AppData";

// The deferred-apply run's argument.
constexpr const char* kDeferredApplyArgument = "/temp";

}  // namespace quellar::layout
