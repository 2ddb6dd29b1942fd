# Included after project() in every build with the MinGW-w64 toolchain (Quellar
# and libjpeg-turbo): nothing of the build folder, the clock or the user may
# reach an object, an archive or the exe.

# Only the folders' roles stay in __FILE__ texts; the later map wins, and the
# build folder may lie inside the source folder.
add_compile_options(
  $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>
  $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>)

# ld stamps the link time into the PE header unless told not to.
add_link_options(-Wl,--no-insert-timestamp)

# Archives without member dates, owners or modes (Debian's ar does this by
# default, other builds of binutils may not).
foreach(lang C CXX ASM_NASM)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()

# nasm writes the assembly time and the source's full path (as a .file
# symbol) into every object and has no option against either; objcopy drops
# the symbol and rewrites the header without a time.
set(CMAKE_ASM_NASM_COMPILE_OBJECT
  "<CMAKE_ASM_NASM_COMPILER> <DEFINES> <INCLUDES> <FLAGS> -f win64 -o <OBJECT> <SOURCE>"
  "${CMAKE_OBJCOPY} --strip-debug <OBJECT>")
