#include "app/RunPicture.h"

#include "core/PathText.h"
#include "picture/PictureLoader.h"
#include "wallpaper/StyleRule.h"

namespace quellar {

RunPicture DerivePictureKind(Platform& platform, const ProgramCopy& copy, const PictureFolder& folder,
                             const std::string& chosenPath) {
  RunPicture picture{chosenPath, ""};
  const std::string ext = folder.ExtensionOf(chosenPath);
  // Renaming a file known only by its short name would replace the user's own
  // long name with the short one.
  if (copy.machine == MachineKind::V && ext == ".JPE" && !platform.files.KnownByShortNameOnly(chosenPath)) {
    // The shell of these machines shows no ".jpe" wallpaper. The record keeps the
    // old name, so the next run finds it missing and chooses again.
    picture.picturePath = ChangeFileExt(chosenPath, ".jpg", platform.locale);
    platform.files.Rename(chosenPath, picture.picturePath);
    picture.kindText = "J";
  } else {
    picture.kindText = folder.KindOf(ext);
  }
  return picture;
}

void LoadPicture(Platform& platform, const ProgramCopy& copy, const PictureFolder& folder, const RunPicture& picture,
                 TBitmap& bitmap, bool newPicture) {
  const std::optional<PictureFormat> format = ConvertedFormat(picture.kindText, copy.machine);
  if (!format) return;
  // An unknown depth counts as true colour: a palette picture on a true-colour
  // screen would throw away most of the picture's colours.
  const int screenBits = platform.screen.BitsPerPixel();
  const bool paletteDisplay = screenBits > 0 && screenBits <= 8;
  PictureSource source;
  source.path = picture.picturePath;
  source.format = *format;
  // Only JPEG pictures keep the palette form: a PNG or WebP picture is converted
  // to 24 bits on every screen. A picture made for the screen is true colour on
  // every screen.
  source.paletteDisplay =
      paletteDisplay && *format == PictureFormat::Jpeg && !MakesPicturesForScreen(copy.machine, copy.version);
  if (*format != PictureFormat::Jpeg) source.background = platform.desktop.BackgroundColour();
  if (*format == PictureFormat::System) {
    source.systemDecoders = &platform.decoders;
    source.formatName = folder.ExtensionOf(picture.picturePath).substr(1);
  }
  // The desktop of V machines shows the JPEG file itself, as stored; on N
  // machines a new choice is converted right after this check.
  Check check = newPicture ? Check::BeforeConversion : Check::Whole;
  if (copy.machine == MachineKind::V) check = Check::ShownAsItIs;
  CheckPicture(platform.files, std::move(source), copy.machine == MachineKind::N ? Turn::Upright : Turn::AsStored,
               bitmap, check);
}

}  // namespace quellar
