# Cross toolchain for 64-bit Windows. The suite targets 32-bit Windows; this
# build exists to run its tests under a 64-bit Wine on machines that cannot
# run 32-bit code at all (some virtual machines allow 64-bit user code only).
set(ZJ_MINGW_TRIPLE x86_64-w64-mingw32)
set(ZJ_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
