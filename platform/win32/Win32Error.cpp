/*
 * Sorts Windows error codes into registry statuses, keeping a missing item apart from a refused
 * one; unlisted codes become Failed.
 */
#include "platform/win32/Win32Error.h"

#include "platform/win32/WindowsSupport.h"

namespace quellar {

RegistryStatus StatusFromWindowsError(unsigned long code) {
  switch (code) {
    case ERROR_SUCCESS:
      return RegistryStatus::Ok;
    case ERROR_FILE_NOT_FOUND:
      return RegistryStatus::NotFound;
    case ERROR_ACCESS_DENIED:
      return RegistryStatus::AccessDenied;
    default:
      return RegistryStatus::Failed;
  }
}

}  // namespace quellar
