// The layout check of a version-information file held in memory, apart from
// the file reader so that the fuzz build can take it without any file or
// log call.
#pragma once

#include <windows.h>

namespace VifImage {

// Header, trailer and the smallest file that holds both.
const DWORD kHeaderSize = 92;
const DWORD kTrailerSize = 4;
const DWORD kMinSize = kHeaderSize + kTrailerSize;

// TRUE when the image holds header and trailer and its CRC-32 trailer
// (little-endian) matches the bytes before it; *pdwBodyLength then gives
// the INI text's length, which starts at kHeaderSize. A shorter image
// counts as a mismatch.
BOOL Check(const BYTE* pData, DWORD dwSize, DWORD* pdwBodyLength);

}  // namespace VifImage
