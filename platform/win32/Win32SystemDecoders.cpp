#include "platform/win32/Win32SystemDecoders.h"

#include <climits>

#include <wincodecsdk.h>

#include "platform/win32/ScopedHandle.h"
#include "platform/win32/WideText.h"

namespace quellar {

namespace {

// The HEIF decoder's own metadata block (WICHeifProperties); the toolchain's
// headers do not have it yet.
const GUID kMetadataFormatHeif = {0x817ef3e1, 0x1288, 0x45f4, {0xa8, 0x52, 0x26, 0x0d, 0x9e, 0x7c, 0xce, 0x83}};
constexpr ULONG kHeifOrientation = 1;

// The one mapping from a COM result to the service's statuses.
DecoderStatus StatusFromResult(HRESULT result) {
  if (SUCCEEDED(result)) return DecoderStatus::Ok;
  if (result == E_OUTOFMEMORY) return DecoderStatus::OutOfMemory;
  return DecoderStatus::Refused;
}

int OrientationFrom(const PROPVARIANT& value) {
  return value.vt == VT_UI2 ? value.uiVal : 1;
}

// The HEIF decoder hands its frames over as they are coded and gives the
// container's rotation and mirroring (irot, imir) as this orientation; an Exif
// block inside the file repeats it at best, so it is not applied as well.
bool ReadHeifOrientation(const ComPtr<IWICBitmapFrameDecode>& frame, int& orientation) {
  ComPtr<IWICMetadataBlockReader> blocks = frame.As<IWICMetadataBlockReader>();
  UINT count = 0;
  if (!blocks || FAILED(blocks->GetCount(&count))) return false;
  for (UINT i = 0; i < count; ++i) {
    ComPtr<IWICMetadataReader> reader;
    GUID format;
    if (FAILED(blocks->GetReaderByIndex(i, reader.Put())) || FAILED(reader->GetMetadataFormat(&format)) ||
        format != kMetadataFormatHeif) {
      continue;
    }
    PROPVARIANT id;
    ::PropVariantInit(&id);
    id.vt = VT_UI4;
    id.ulVal = kHeifOrientation;
    ScopedPropVariant value;
    if (FAILED(reader->GetValue(nullptr, &id, value.Get()))) return false;
    orientation = OrientationFrom(*value);
    return true;
  }
  return false;
}

// The orientation the program turns the frame by: System.Photo.Orientation, the
// Exif tag as the frame's metadata gives it, which decoders leave to the caller
// (the camera RAW decoders turn only when asked); for HEIF frames the
// container's own, where the decoder gives it.
int ReadOrientation(IWICBitmapDecoder* decoder, const ComPtr<IWICBitmapFrameDecode>& frame) {
  GUID container;
  int orientation = 1;
  if (SUCCEEDED(decoder->GetContainerFormat(&container)) && container == GUID_ContainerFormatHeif &&
      ReadHeifOrientation(frame, orientation)) {
    return orientation;
  }
  ComPtr<IWICMetadataQueryReader> query;
  if (FAILED(frame->GetMetadataQueryReader(query.Put()))) return 1;
  // The tag's own place in TIFF-based files, for systems whose query reader
  // knows no policy names (Wine's).
  for (const wchar_t* name : {L"System.Photo.Orientation", L"/ifd/{ushort=274}"}) {
    ScopedPropVariant value;
    if (SUCCEEDED(query->GetMetadataByName(name, value.Get()))) return OrientationFrom(*value);
  }
  return 1;
}

// True when the frame's own pixel format can carry transparency: an alpha
// channel, or a palette, whose entries may be transparent (and which Wine's
// converter turns into 32bppBGRA only).
bool HasAlpha(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame) {
  WICPixelFormatGUID format;
  ComPtr<IWICComponentInfo> component;
  if (FAILED(frame->GetPixelFormat(&format)) || FAILED(factory->CreateComponentInfo(format, component.Put()))) {
    return false;
  }
  ComPtr<IWICPixelFormatInfo2> info = component.As<IWICPixelFormatInfo2>();
  BOOL transparency = FALSE;
  if (info && SUCCEEDED(info->SupportsTransparency(&transparency)) && transparency) return true;
  ComPtr<IWICPalette> palette;
  return SUCCEEDED(factory->CreatePalette(palette.Put())) && SUCCEEDED(frame->CopyPalette(palette.Get()));
}

class Win32SystemPicture final : public SystemPicture {
 public:
  Win32SystemPicture(ScopedFile file, ComPtr<IWICBitmapDecoder> decoder, ComPtr<IWICBitmapFrameDecode> frame,
                     ComPtr<IWICFormatConverter> converter, SystemPictureInfo info)
      : file(std::move(file)),
        decoder(std::move(decoder)),
        frame(std::move(frame)),
        converter(std::move(converter)),
        info(info) {}

  SystemPictureInfo Info() override { return info; }

  DecoderStatus CopyRows(int top, int count, uint8_t* pixels, size_t stride) override {
    const uint64_t size = static_cast<uint64_t>(stride) * static_cast<uint64_t>(count);
    if (stride > UINT_MAX || size > UINT_MAX) return DecoderStatus::OutOfMemory;
    const WICRect rows = {0, top, info.width, count};
    return StatusFromResult(
        converter->CopyPixels(&rows, static_cast<UINT>(stride), static_cast<UINT>(size), pixels));
  }

 private:
  // Released in reverse order: the decoder reads the file until it goes.
  ScopedFile file;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  SystemPictureInfo info;
};

}  // namespace

IWICImagingFactory* Win32SystemDecoders::Factory() {
  if (!factoryTried) {
    factoryTried = true;
    ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                       reinterpret_cast<void**>(factory.Put()));
  }
  return factory.Get();
}

std::vector<std::string> Win32SystemDecoders::ClaimedExtensions() {
  std::vector<std::string> lists;
  IWICImagingFactory* imaging = Factory();
  ComPtr<IEnumUnknown> components;
  if (!imaging || FAILED(imaging->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault, components.Put()))) {
    return lists;
  }
  for (;;) {
    ComPtr<IUnknown> component;
    ULONG fetched = 0;
    if (components->Next(1, component.Put(), &fetched) != S_OK || fetched != 1) break;
    ComPtr<IWICBitmapDecoderInfo> info = component.As<IWICBitmapDecoderInfo>();
    UINT length = 0;
    if (!info || FAILED(info->GetFileExtensions(0, nullptr, &length)) || length == 0) continue;
    std::wstring text(length, L'\0');
    if (FAILED(info->GetFileExtensions(length, &text[0], &length))) continue;
    text.resize(::wcsnlen(text.c_str(), text.size()));
    // Extensions are ASCII; one the code page cannot hold names no file the program lists.
    if (std::optional<std::string> extensions = ExactAnsiFrom(text)) lists.push_back(*extensions);
  }
  return lists;
}

std::unique_ptr<SystemPicture> Win32SystemDecoders::Open(const std::string& path, DecoderStatus& status) {
  IWICImagingFactory* imaging = Factory();
  if (!imaging) {
    status = DecoderStatus::Refused;
    return nullptr;
  }
  // Opened here, as every picture is, so that a file that cannot be opened is
  // told from one that no decoder takes.
  ScopedFile file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    status = DecoderStatus::CannotOpen;
    return nullptr;
  }
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  SystemPictureInfo info;
  UINT width = 0;
  UINT height = 0;
  HRESULT result = imaging->CreateDecoderFromFileHandle(reinterpret_cast<ULONG_PTR>(file.Get()), nullptr,
                                                        WICDecodeMetadataCacheOnDemand, decoder.Put());
  if (SUCCEEDED(result)) result = decoder->GetFrame(0, frame.Put());
  if (SUCCEEDED(result)) result = frame->GetSize(&width, &height);
  if (SUCCEEDED(result) && (width > INT_MAX || height > INT_MAX)) result = E_OUTOFMEMORY;
  if (SUCCEEDED(result)) {
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    info.hasAlpha = HasAlpha(imaging, frame.Get());
    info.orientation = ReadOrientation(decoder.Get(), frame);
    result = imaging->CreateFormatConverter(converter.Put());
  }
  if (SUCCEEDED(result)) {
    result = converter->Initialize(frame.Get(), info.hasAlpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR,
                                   WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom);
  }
  status = StatusFromResult(result);
  if (status != DecoderStatus::Ok) return nullptr;
  return std::make_unique<Win32SystemPicture>(std::move(file), std::move(decoder), std::move(frame),
                                              std::move(converter), info);
}

}  // namespace quellar
