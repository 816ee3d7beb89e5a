/*
 * Takes the fixed-size header off the front of a firmware file into the caller's buffer, then cuts
 * texts out of it by offset without reading past its end.
 */
#include "FwImageHeader.h"

#include <string.h>

BOOL CFwImageHeader::Read(LPCSTR lpszPath, BYTE* pHeader, DWORD* pdwLength)
{
    HANDLE file = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD high = 0;
    DWORD length = ::GetFileSize(file, &high);
    DWORD got = 0;
    BOOL ok = ::ReadFile(file, pHeader, kSize, &got, NULL) && got == kSize;
    ::CloseHandle(file);
    // A length that needs more than 32 bits is refused, as *pdwLength could not hold it.
    if (!ok || length == INVALID_FILE_SIZE || high != 0)
        return FALSE;
    *pdwLength = length;
    return TRUE;
}

CString CFwImageHeader::Field(const BYTE* pHeader, size_t nOffset, size_t nSize)
{
    if (nOffset >= kSize)
        return CString();
    // At offset 368 a size of 84 is cut to 32.
    if (nSize > kSize - nOffset)
        nSize = kSize - nOffset;
    const char* text = reinterpret_cast<const char*>(pHeader + nOffset);
    const void* end = memchr(text, 0, nSize);
    size_t length = end ? static_cast<const char*>(end) - text : nSize;
    return CString(text, (int)length);
}
