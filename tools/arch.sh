# Sourced: chooses the Windows architecture the tests run on. The suite is
# 32-bit; where the machine cannot run 32-bit code at all (a virtual machine
# that allows 64-bit user code only), Wine runs only 64-bit programs, so the
# tests are built for x86_64 and the i686 build is compiled alongside.
# ZJ_ARCH=i686 or ZJ_ARCH=x86_64 overrides the choice.
if [ -z "${ZJ_ARCH:-}" ]; then
    if /usr/lib/wine/wine --version >/dev/null 2>&1; then
        ZJ_ARCH=i686
    else
        ZJ_ARCH=x86_64
    fi
fi
case "$ZJ_ARCH" in
    i686)   ZJ_WINE=/usr/lib/wine/wine;   ZJ_WINEARCH=win32 ;;
    x86_64) ZJ_WINE=/usr/lib/wine/wine64; ZJ_WINEARCH=win64 ;;
    *) echo "ZJ_ARCH must be i686 or x86_64" >&2; exit 2 ;;
esac
export ZJ_ARCH
# One wineserver serves both kinds of program; the 64-bit one where present.
ZJ_WINESERVER=/usr/lib/wine/wineserver64
[ -x "$ZJ_WINESERVER" ] || ZJ_WINESERVER=/usr/lib/wine/wineserver32
