#pragma once
#include "platform/SystemDecoders.h"
#include "platform/win32/ComPtr.h"

#include <wincodec.h>

namespace quellar {

// The Windows Imaging Component's decoders. COM must be initialised on the
// calling thread (ScopedComApartment) for as long as this lives.
class Win32SystemDecoders final : public SystemDecoders {
 public:
  std::vector<std::string> ClaimedExtensions() override;
  std::unique_ptr<SystemPicture> Open(const std::string& path, DecoderStatus& status) override;

 private:
  // Made at the first use, so that a run that decodes nothing never loads WIC;
  // null where it cannot be made.
  IWICImagingFactory* Factory();

  ComPtr<IWICImagingFactory> factory;
  bool factoryTried = false;
};

}  // namespace quellar
