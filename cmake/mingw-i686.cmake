# Cross toolchain for the suite's own target: 32-bit Windows (i686).
set(ZJ_MINGW_TRIPLE i686-w64-mingw32)
set(ZJ_WINE_LOADER wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
