# 32-bit Linux with clang 14, for the libFuzzer build: the same plug-in over the stand-in.
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
include(${CMAKE_CURRENT_LIST_DIR}/linux-m32.cmake)
