# Writes a header with a hash of some source files: cmake -DOUT=header -DNAME=macro
# "-DFILES=a;b;..." -P source-key.cmake. The header changes only when the hash does (no rebuild
# of what includes it otherwise).
set(text "")
foreach(f IN LISTS FILES)
  file(READ "${f}" content)
  get_filename_component(name "${f}" NAME)
  string(APPEND text "${name}\n${content}")
endforeach()
string(SHA256 hash "${text}")
string(SUBSTRING "${hash}" 0 16 hash)
file(WRITE "${OUT}.tmp" "#pragma once\n// Made by the build (cmake/source-key.cmake): a hash of the picture code's sources.\n#define ${NAME} 0x${hash}ull\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
