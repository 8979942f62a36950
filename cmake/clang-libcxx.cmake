# Native build with clang and libc++, the compiler and standard library of Android and web builds:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/clang-libcxx.cmake ...
# GoogleTest is compiled from Debian's sources against libc++; benchmarks are left out since the
# packaged Google Benchmark library is built against libstdc++.
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
set(TWOFOLD_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
set(TWOFOLD_WITH_BENCH OFF CACHE BOOL "")
