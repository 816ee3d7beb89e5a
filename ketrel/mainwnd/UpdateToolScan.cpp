/*
 * Finds the newest boot loader and firmware update programs in a folder by reading their version
 * resources. Scan walks the *.exe files and passes each to ScanProgram, which reads the Comments
 * text of every translation, has ParseComments draw the kind and release from it, and gives the
 * result to Offer. Offer keeps the best of each kind in m_boot and m_firmware. These are not
 * cleared between scans, so a second folder competes with the results of the first.
 */
#include "UpdateToolScan.h"

#include <stdio.h>
#include <string.h>

#include <vector>

#include "maintenance/ReleaseName.h"

namespace {

const char kBootMark[] = "BOOT:";
const char kFirmwareMark[] = "FIRMWARE:";
const char kVersionMark[] = "Version: ";

struct Translation {
    WORD wLanguage;
    WORD wCodePage;
};

}  // namespace

// Writes the release only on success. The boot mark is looked for first and wins if a text has
// both. "FIRMWARE: Version: 1.2.3 beta" gives KindFirmware and "1.2.3", since the name ends at the
// first space or line break.
CUpdateToolScan::Kind CUpdateToolScan::ParseComments(LPCSTR lpszComments, CString* pstrRelease)
{
    if (!lpszComments)
        return KindNone;
    Kind kind = KindNone;
    LPCSTR mark = strstr(lpszComments, kBootMark);
    if (mark)
        kind = KindBoot;
    else if ((mark = strstr(lpszComments, kFirmwareMark)) != NULL)
        kind = KindFirmware;
    if (kind == KindNone)
        return KindNone;
    // The search starts at the kind's mark, so a version that stands before it does not count.
    LPCSTR version = strstr(mark, kVersionMark);
    if (!version)
        return KindNone;
    LPCSTR release = version + strlen(kVersionMark);
    size_t length = strcspn(release, " \r\n");
    if (length == 0)
        return KindNone;
    *pstrRelease = CString(release, (int)length);
    return kind;
}

void CUpdateToolScan::Offer(Kind kind, LPCSTR lpszRelease, LPCSTR lpszPath)
{
    Best* best = kind == KindBoot ? &m_boot : kind == KindFirmware ? &m_firmware : NULL;
    if (!best)
        return;
    // A release that does not rank as newer leaves the program found earlier in place.
    if (best->IsFound() && !CReleaseName::IsNewer(lpszRelease, best->strRelease))
        return;
    best->strRelease = lpszRelease;
    best->strPath = lpszPath;
}

BOOL CUpdateToolScan::Scan(LPCSTR lpszFolder)
{
    CString folder(lpszFolder);
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(folder + "*.exe", &found);
    if (search == INVALID_HANDLE_VALUE)
        return FALSE;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ScanProgram(folder + found.cFileName);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return TRUE;
}

void CUpdateToolScan::ScanProgram(LPCSTR lpszPath)
{
    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeA(lpszPath, &handle);
    if (size == 0)
        return;
    std::vector<BYTE> info(size);
    if (!::GetFileVersionInfoA(lpszPath, 0, size, info.data()))
        return;
    Translation* translations = NULL;
    UINT bytes = 0;
    if (!::VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", (void**)&translations, &bytes))
        return;
    // The block is an array of language and code page pairs of 4 bytes, so 8 bytes mean two
    // translations. Language 0x0409 with code page 0x04b0 asks for
    // "\StringFileInfo\040904b0\Comments".
    for (UINT i = 0; i < bytes / sizeof(Translation); i++) {
        char query[64];
        snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\Comments", translations[i].wLanguage,
                 translations[i].wCodePage);
        char* comments = NULL;
        UINT length = 0;
        if (!::VerQueryValueA(info.data(), query, (void**)&comments, &length) || !comments || length == 0)
            continue;
        // The resource's own zero is inside the block; keep to its length.
        CString text(comments, (int)strnlen(comments, length));
        CString release;
        Kind kind = ParseComments(text, &release);
        // A text without a kind or release arrives as KindNone, which Offer ignores.
        Offer(kind, release, lpszPath);
    }
}
