# The 32-bit x86 library built with the machine's x86-64 GCC or Clang and its 32-bit runtime
# (Debian: g++-multilib). Selected by -DPALVEK_BITS=32 when no other toolchain file is given;
# a host's own i386 CMake build can use it too.
#
# -m32 from the start, so that CMake's compiler checks see the i386 target: CMAKE_SIZEOF_VOID_P
# is 4, the libraries searched are the 32-bit ones, and GNUInstallDirs puts the library into
# the i386 library folder (lib/i386-linux-gnu with the prefix /usr on Debian). The compiler
# does not report a multiarch folder for -m32 itself, so the toolchain names it.
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_ASM_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
