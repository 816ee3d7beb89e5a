// The update programs for the card's boot loader and firmware that an
// installation leaves in Bin\ beside the program: each says in the
// "Comments" text of its version resource what it installs ("BOOT:" or
// "FIRMWARE:", then "Version: " and the release name). The scan keeps the
// newest of each kind.
#pragma once

#include <afx.h>

class CUpdateToolScan {
public:
    enum Kind { KindNone, KindBoot, KindFirmware };

    // The newest release of one kind and the program that carries it.
    struct Best {
        CString strPath;
        CString strRelease;
        bool IsFound() const { return !strRelease.IsEmpty(); }
    };

    // What one "Comments" text offers; KindNone when it names no kind or
    // no release.
    static Kind ParseComments(LPCSTR lpszComments, CString* pstrRelease);

    // Looks at every "*.exe" of the folder (with its trailing back-slash),
    // every translation of its version resource; FALSE when the folder
    // holds no such file.
    BOOL Scan(LPCSTR lpszFolder);
    // Keeps the release when it is the first of its kind or newer.
    void Offer(Kind kind, LPCSTR lpszRelease, LPCSTR lpszPath);

    Best m_boot;
    Best m_firmware;

private:
    void ScanProgram(LPCSTR lpszPath);
};
