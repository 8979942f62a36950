# The browser build (emcmake): libraries come from the folder scripts/web builds them into
# (TWOFOLD_WEB_SYSROOT), under the target names the native build gets from its packages.
set(TWOFOLD_WEB_SYSROOT "" CACHE PATH "Libraries built for WebAssembly (see scripts/web)")
if(NOT TWOFOLD_WEB_SYSROOT)
  message(FATAL_ERROR "the browser build needs -DTWOFOLD_WEB_SYSROOT=...; scripts/web passes it")
endif()
set(sys ${TWOFOLD_WEB_SYSROOT})
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-include)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(twofold_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${sys}/include ${ARGN})
endfunction()
twofold_web_library(glm::glm)
twofold_web_library(nlohmann_json::nlohmann_json)
twofold_web_library(Threads::Threads)
twofold_web_library(SQLite::SQLite3)
target_link_libraries(SQLite::SQLite3 INTERFACE ${sys}/lib/libsqlite3.a)
twofold_web_library(PkgConfig::BULLET ${sys}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${sys}/lib/libBulletDynamics.a ${sys}/lib/libBulletCollision.a
  ${sys}/lib/libLinearMath.a)
twofold_web_library(PkgConfig::SDL2 ${sys}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${sys}/lib/libSDL2_ttf.a ${sys}/lib/libfreetype.a ${sys}/lib/libSDL2.a)
twofold_web_library(PkgConfig::GLES)
set(TWOFOLD_STB_DIR ${sys}/include/stb)
set(TWOFOLD_WITH_BENCH OFF CACHE BOOL "" FORCE)

# The page: index.html from app/web/shell.html, index.js, index.wasm and index.data (assets/ and
# the font, at the paths the native build reads them from).
function(twofold_web_program target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html)
  set(font /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf)  # the renderer's font
  # SHELL: keeps each option with its value (CMake would merge the repeated --preload-file).
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=FS,ENV -lidbfs.js -sMINIFY_HTML=0  # the packaged emcc cannot run htmlmin
    # SDL's browser sound calls these from its inline JavaScript (a file: CMake mangles the '$').
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/app/web/library-funcs.json
    "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/app/web/shell.html"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@${font}"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/sprites.atlas@/prepared/sprites.atlas"
    "SHELL:--exclude-file *.md")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/app/web/shell.html
    ${CMAKE_BINARY_DIR}/sprites.atlas)
  add_dependencies(${target} web_atlas_file)
endfunction()

# The sprite atlas, drawn once by the build (web_atlas.js under node) into the data the page loads (/prepared/sprites.atlas).
function(twofold_web_atlas)
  add_executable(web_atlas ${PROJECT_SOURCE_DIR}/app/SpriteAtlasMaker.cpp ${PROJECT_SOURCE_DIR}/render/SpriteAtlas.cpp
    ${PROJECT_SOURCE_DIR}/render/SpriteArt.cpp ${PROJECT_SOURCE_DIR}/render/SpriteCanvas.cpp)
  target_include_directories(web_atlas PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(web_atlas PRIVATE glm::glm)
  twofold_uses_sprite_art_key(web_atlas)
  set_target_properties(web_atlas PROPERTIES SUFFIX .js)
  target_link_options(web_atlas PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0)
  # (Plain node: the emulator's own options are not this node's.)
  find_program(TWOFOLD_NODE node REQUIRED)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sprites.atlas
    COMMAND ${TWOFOLD_NODE} $<TARGET_FILE:web_atlas> ${CMAKE_BINARY_DIR}/sprites.atlas DEPENDS web_atlas VERBATIM)
  add_custom_target(web_atlas_file DEPENDS ${CMAKE_BINARY_DIR}/sprites.atlas)
endfunction()

# The page's icons, drawn by the game's picture code under node (scripts/web runs web_icons.js).
function(twofold_web_icons)
  add_executable(web_icons ${PROJECT_SOURCE_DIR}/app/web/WebIcons.cpp ${PROJECT_SOURCE_DIR}/render/SpriteArt.cpp
    ${PROJECT_SOURCE_DIR}/render/SpriteCanvas.cpp ${PROJECT_SOURCE_DIR}/render/Screenshot.cpp)
  target_include_directories(web_icons PRIVATE ${PROJECT_SOURCE_DIR} ${TWOFOLD_STB_DIR})
  target_link_libraries(web_icons PRIVATE glm::glm)
  set_target_properties(web_icons PROPERTIES SUFFIX .js)
  target_link_options(web_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0)
endfunction()

# The preferences store's tests, built for node on the same in-memory file system the page keeps its
# data folder on (scripts/web --test runs build-web/test_storage.js).
function(twofold_web_tests)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock)
    target_compile_options(${lib} PRIVATE -w)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/storage/*.cpp)
  add_executable(test_storage ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestWorld.cpp)
  target_include_directories(test_storage PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(test_storage PRIVATE TWOFOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(test_storage PRIVATE engine_storage engine_core gtest_main gmock nlohmann_json::nlohmann_json)
  set_target_properties(test_storage PROPERTIES SUFFIX .js)
  # Compiled at once: this emscripten would fetch() the wasm, which a newer node cannot for a file.
  target_link_options(test_storage PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
endfunction()
