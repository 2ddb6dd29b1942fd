# libwebp's decoder and its demuxer (for the animation decoder), as the
# imported targets WebP::webp and WebP::webpdemux; where there is one (the
# host's, for the tests' fixtures), the muxer as WebP::webpmux. The Windows
# build finds the static libraries from scripts/setup (CMAKE_PREFIX_PATH), the
# host Debian's, which ship no CMake package of their own.
find_path(WebP_INCLUDE_DIR webp/decode.h)
# vcpkg names them with the lib prefix on MSVC too.
find_library(WebP_LIBRARY NAMES webp libwebp)
find_library(WebP_DEMUX_LIBRARY NAMES webpdemux libwebpdemux)
find_library(WebP_MUX_LIBRARY NAMES webpmux libwebpmux)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(WebP REQUIRED_VARS WebP_LIBRARY WebP_DEMUX_LIBRARY WebP_INCLUDE_DIR)

if(WebP_FOUND AND NOT TARGET WebP::webp)
  add_library(WebP::webp UNKNOWN IMPORTED)
  set_target_properties(WebP::webp PROPERTIES
    IMPORTED_LOCATION "${WebP_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${WebP_INCLUDE_DIR}")
  add_library(WebP::webpdemux UNKNOWN IMPORTED)
  set_target_properties(WebP::webpdemux PROPERTIES
    IMPORTED_LOCATION "${WebP_DEMUX_LIBRARY}"
    INTERFACE_LINK_LIBRARIES WebP::webp)
endif()
if(WebP_MUX_LIBRARY AND NOT TARGET WebP::webpmux)
  add_library(WebP::webpmux UNKNOWN IMPORTED)
  set_target_properties(WebP::webpmux PROPERTIES
    IMPORTED_LOCATION "${WebP_MUX_LIBRARY}"
    INTERFACE_LINK_LIBRARIES WebP::webp)
endif()
