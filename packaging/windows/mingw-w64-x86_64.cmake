# Cross toolchain for 64-bit Windows with Debian's MinGW-w64 GCC (the posix thread model, which
# std::thread and the toolkit need). Used for the toolkit's own build and for Sorvane's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SORVANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SORVANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SORVANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SORVANE_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${SORVANE_MINGW_TRIPLET})
# Programs (the toolkit's host tools, the picture packer...) come from the build machine; libraries
# and headers from the target's root or from a prefix named by CMAKE_PREFIX_PATH.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
