#pragma once

#include <cstddef>
#include <string>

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
// Beside the machine-wide entry on N machines, written and removed with it: the
// user who made it (a SID), whom every user's run trusts with the program's
// folder. Not in the Run key itself, whose every value logon would start.
constexpr const char* kInstallerKey = "Software\\Quellar";
constexpr const char* kInstalledByValue = "InstalledBy";

// Installed apps (Programs and Features), below the same root as the autostart entry.
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quellar";
constexpr const char* kDisplayNameValue = "DisplayName";
constexpr const char* kDisplayIconValue = "DisplayIcon";
constexpr const char* kDisplayVersionValue = "DisplayVersion";
constexpr const char* kPublisherValue = "Publisher";
constexpr const char* kInstallLocationValue = "InstallLocation";
constexpr const char* kUninstallStringValue = "UninstallString";
constexpr const char* kNoModifyValue = "NoModify";
constexpr const char* kNoRepairValue = "NoRepair";
constexpr const char* kEstimatedSizeValue = "EstimatedSize";

// HKEY_CURRENT_USER
constexpr const char* kDesktopKey = "Control Panel\\desktop";
constexpr const char* kWallpaperValue = "Wallpaper";
constexpr const char* kWallpaperStyleValue = "WallpaperStyle";
constexpr const char* kTileWallpaperValue = "TileWallpaper";

constexpr const char* kGeneralKey = "Software\\Microsoft\\Internet Explorer\\Desktop\\General";
constexpr const char* kLastWallpaperValue = "LastWallpaper";
constexpr const char* kLastDateValue = "LastDate";
// A DWORD: 1 while the lock screen shows the day's picture too.
constexpr const char* kLockScreenValue = "LockScreen";
// DWORDs, missing meaning off: 1 while no run changes the picture by itself,
// 1 while it changes every hour.
constexpr const char* kPausedValue = "Paused";
constexpr const char* kHourlyValue = "Hourly";
// The local hour of the last change, "00" to "23".
constexpr const char* kLastHourValue = "LastHour";
// The screens Wallpaper1.bmp was made for: "WxH+X+Y" a monitor, primary first.
constexpr const char* kLastScreensValue = "LastScreens";
// Each monitor's picture, in the order of the screens: the primary's is
// "LastWallpaper", the others' "LastWallpaper2" on.
inline std::string MonitorWallpaperValue(size_t monitor) {
  return monitor == 0 ? kLastWallpaperValue : kLastWallpaperValue + std::to_string(monitor + 1);
}
constexpr const char* kBackupWallpaperValue = "BackupWallpaper";
constexpr const char* kWallpaperFileTimeValue = "WallpaperFileTime";

constexpr const char* kComponentsKey = "Software\\Microsoft\\Internet Explorer\\Desktop\\Components";
constexpr const char* kGeneralFlagsValue = "GeneralFlags";

constexpr const char* kExplorerKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
constexpr const char* kShellStateValue = "ShellState";

// Windows' Startup settings (Settings > Apps > Startup, Task Manager), below the
// autostart entry's root: "Quellar", REG_BINARY, off when its first byte is odd.
constexpr const char* kStartupApprovedKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

constexpr const char* kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kLocalAppDataValue = "Local AppData";

// A DWORD: 0 while Windows shows its dark mode.
constexpr const char* kPersonalizeKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const char* kSystemUsesLightThemeValue = "SystemUsesLightTheme";

// The desktop's own right-click menu: one entry, "每日壁纸", whose submenu
// holds the commands, each a subkey of kMenuCommandsKey named so that Windows
// sorts them in order, with a "command" subkey.
constexpr const char* kMenuKey = "Software\\Classes\\DesktopBackground\\Shell\\Quellar";
constexpr const char* kMenuCommandsKey = "Software\\Classes\\DesktopBackground\\Shell\\Quellar\\shell";
constexpr const char* kMenuCommandSubkey = "\\command";
constexpr const char* kMenuTextValue = "MUIVerb";
constexpr const char* kMenuIconValue = "Icon";
constexpr const char* kMenuPositionValue = "Position";
constexpr const char* kMenuSubCommandsValue = "SubCommands";
// A DWORD: 0x20 puts a separator before the command.
constexpr const char* kMenuFlagsValue = "CommandFlags";
// Earlier versions' entries, each on the menu itself.
constexpr const char* kOldNeverVerbKey = "Software\\Classes\\DesktopBackground\\Shell\\QuellarNever";
constexpr const char* kOldShowVerbKey = "Software\\Classes\\DesktopBackground\\Shell\\QuellarShow";
constexpr const char* kOldLockScreenVerbKey = "Software\\Classes\\DesktopBackground\\Shell\\QuellarLockScreen";
constexpr const char* kOldNextCommandKey = "Software\\Classes\\DesktopBackground\\Shell\\Quellar\\command";
constexpr const char* kDefaultValue = "";

// The deferred-apply run's argument.
constexpr const char* kDeferredApplyArgument = "/temp";
// The runs the user's own task starts (at unlock and at midnight), and the
// desktop menu's entry.
constexpr const char* kDailyArgument = "/daily";
constexpr const char* kNextArgument = "/next";
// The desktop menu's switch of the lock screen's picture.
constexpr const char* kLockScreenArgument = "/lockscreen";
// Installed apps' removal, and the menu's "never show this picture" and "show its folder".
constexpr const char* kUninstallArgument = "/uninstall";
constexpr const char* kNeverArgument = "/never";
constexpr const char* kShowArgument = "/show";
// The menu's step back, pause and every-hour switches.
constexpr const char* kPreviousArgument = "/previous";
constexpr const char* kPauseArgument = "/pause";
constexpr const char* kHourlyArgument = "/hourly";

}  // namespace quellar::layout
