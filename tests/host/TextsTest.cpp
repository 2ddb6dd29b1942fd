/*
 * Checks the program's CP936 byte strings against readable UTF-8 literals by converting them with
 * iconv, so a wrong byte shows up as a wrong character.
 */
#include "app/Texts.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace quellar {
namespace {

std::string Cp936ToUtf8(const std::string& cp936) {
  iconv_t cd = iconv_open("UTF-8", "CP936");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // iconv wants a writable input pointer, hence the copy. Four output bytes for each input byte
  // are more than enough, as a two-byte character becomes at most three in UTF-8.
  std::string in = cp936, out(cp936.size() * 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1));
  iconv_close(cd);
  // Cuts off the unused zeros: "宋体" has 4 bytes, gets a buffer of 16, leaves 10 and ends with 6.
  out.resize(out.size() - outLeft);
  return out;
}

TEST(Texts, AreTheChineseTextsInCodePage936) {
  const std::pair<const char*, const char*> texts[] = {
      {texts::kUninstalled, "卸载成功!"},
      {texts::kCannotInstall, "不能安装!请把本软件移至图片目录中，再试一次!"},
      {texts::kInstalledNextStart, "安装成功!下次启动才能生效."},
      {texts::kInstalled, "安装成功!"},
      {texts::kFolderOthersCanChange,
       "不能安装!其他用户可以修改本软件所在的目录，请把本软件和图片移至只有管理员能修改的目录中，再试一次!"},
      {texts::kLockScreenTurnOn, "锁屏也用每日壁纸"},
      {texts::kLockScreenTurnOff, "锁屏不用每日壁纸"},
      {texts::kCannotSetLockScreen, "不能设置锁屏图片!"},
      {texts::kDisplayName, "Quellar 每日壁纸"},
      {texts::kNeverShow, "不再显示这张壁纸"},
      {texts::kShowFolder, "打开壁纸所在的位置"},
      {texts::kFontName, "宋体"},
      {texts::kTitle, "Quellar"},
  };
  for (const auto& [bytes, readable] : texts) EXPECT_EQ(Cp936ToUtf8(bytes), readable);
}

}  // namespace
}  // namespace quellar
