// The header of the vehicle modem's firmware image file: its first 400
// bytes, of which the main window reads the release text and the build
// date to tell whether the image differs from what the modem runs.
#pragma once

#include <afx.h>

#include <stddef.h>

class CFwImageHeader {
public:
    enum {
        kSize = 400,
        kReleaseOffset = 284,
        kReleaseSize = 84,
        kBuildDateOffset = 368,
        kBuildDateSize = kSize - kBuildDateOffset,
    };

    // Reads the first kSize bytes into pHeader and the file's length into
    // *pdwLength. FALSE when the file does not open or is shorter.
    static BOOL Read(LPCSTR lpszPath, BYTE* pHeader, DWORD* pdwLength);
    // The zero-terminated text of a field; a text without its zero ends
    // with the field.
    static CString Field(const BYTE* pHeader, size_t nOffset, size_t nSize);
    static CString Release(const BYTE* pHeader) { return Field(pHeader, kReleaseOffset, kReleaseSize); }
    static CString BuildDate(const BYTE* pHeader) { return Field(pHeader, kBuildDateOffset, kBuildDateSize); }
};
