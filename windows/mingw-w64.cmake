# CMake toolchain for the Windows build made on Debian: 64-bit MinGW-w64 with
# POSIX threads (the thread variant whose libstdc++ has std::thread, which
# OpenAL Soft needs). KWEL_WINDOWS_DEPS names the folder that the Windows
# builds of SFML and its libraries are installed into; they and MinGW's own
# files are all that is searched for libraries and headers.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KWEL_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${KWEL_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SFML's static package links Windows' OpenGL library by the name Windows'
# case-blind disks find, OpenGL32, where MinGW's is libopengl32.a: the
# linker searches KWEL_WINDOWS_DEPS's libraries, where scripts/windows.sh
# puts a libOpenGL32.a that leads to it.
if(KWEL_WINDOWS_DEPS)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${KWEL_WINDOWS_DEPS}/lib")
endif()
