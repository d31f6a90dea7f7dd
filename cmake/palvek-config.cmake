# find_package(palvek): the Palvek libraries installed beside this file, as the imported
# targets palvek::palvek64 (x86-64) and palvek::palvek32 (i386). Each carries its library and
# the folder of palvek.h; the paths are found from where this file lies, so an installed tree
# may be moved. The library of the host's own word size must be among them.
foreach(palvek_bits 64 32)
  include("${CMAKE_CURRENT_LIST_DIR}/palvek${palvek_bits}-targets.cmake" OPTIONAL)
endforeach()
math(EXPR palvek_bits "${CMAKE_SIZEOF_VOID_P} * 8")
if(NOT TARGET palvek::palvek${palvek_bits})
  set(palvek_FOUND FALSE)
  set(palvek_NOT_FOUND_MESSAGE
      "${CMAKE_CURRENT_LIST_DIR} holds no libpalvek${palvek_bits}.so for this ${palvek_bits}-bit build")
endif()
unset(palvek_bits)
