#pragma once

// Every text the program shows, as the CP936 bytes it hands to the system.
namespace quellar::texts {

constexpr const char* kTitle = "Quellar";

// 卸载成功!
constexpr const char* kUninstalled = "\xD0\xB6\xD4\xD8\xB3\xC9\xB9\xA6!";

// 不能安装!请把本软件移至图片目录中，再试一次!
constexpr const char* kCannotInstall =
    "\xB2\xBB\xC4\xDC\xB0\xB2\xD7\xB0!\xC7\xEB\xB0\xD1\xB1\xBE\xC8\xED\xBC\xFE\xD2\xC6\xD6\xC1"
    "\xCD\xBC\xC6\xAC\xC4\xBF\xC2\xBC\xD6\xD0\xA3\xAC\xD4\xD9\xCA\xD4\xD2\xBB\xB4\xCE!";

// 安装成功!下次启动才能生效.
constexpr const char* kInstalledNextStart =
    "\xB0\xB2\xD7\xB0\xB3\xC9\xB9\xA6!\xCF\xC2\xB4\xCE\xC6\xF4\xB6\xAF\xB2\xC5\xC4\xDC\xC9\xFA"
    "\xD0\xA7.";

// 安装成功!
constexpr const char* kInstalled = "\xB0\xB2\xD7\xB0\xB3\xC9\xB9\xA6!";

// 下一张壁纸 (the desktop menu's entry)
constexpr const char* kNextPicture = "\xCF\xC2\xD2\xBB\xD5\xC5\xB1\xDA\xD6\xBD";

// 锁屏也用每日壁纸 (the desktop menu's switch while the lock screen keeps its own pictures)
constexpr const char* kLockScreenTurnOn = "\xCB\xF8\xC6\xC1\xD2\xB2\xD3\xC3\xC3\xBF\xC8\xD5\xB1\xDA\xD6\xBD";

// 锁屏不用每日壁纸 (the switch while the lock screen shows the day's picture)
constexpr const char* kLockScreenTurnOff = "\xCB\xF8\xC6\xC1\xB2\xBB\xD3\xC3\xC3\xBF\xC8\xD5\xB1\xDA\xD6\xBD";

// 不能设置锁屏图片!
constexpr const char* kCannotSetLockScreen =
    "\xB2\xBB\xC4\xDC\xC9\xE8\xD6\xC3\xCB\xF8\xC6\xC1\xCD\xBC\xC6\xAC!";

// Quellar 每日壁纸 (the name Installed apps shows)
constexpr const char* kDisplayName = "Quellar \xC3\xBF\xC8\xD5\xB1\xDA\xD6\xBD";

// 不再显示这张壁纸 (the desktop menu's entry that leaves the shown picture out)
constexpr const char* kNeverShow = "\xB2\xBB\xD4\xD9\xCF\xD4\xCA\xBE\xD5\xE2\xD5\xC5\xB1\xDA\xD6\xBD";

// 打开壁纸所在的位置 (the desktop menu's entry that opens the picture's folder)
constexpr const char* kShowFolder = "\xB4\xF2\xBF\xAA\xB1\xDA\xD6\xBD\xCB\xF9\xD4\xDA\xB5\xC4\xCE\xBB\xD6\xC3";

// 宋体 (the main window's font)
constexpr const char* kFontName = "\xCB\xCE\xCC\xE5";

}  // namespace quellar::texts
