// One version-information file ("build.vif"): a header, the INI text that
// names the release's package number and download address, and a CRC-32
// trailer. Reading it unpacks the INI text to "vif.ini" beside it.
#pragma once

#include <afxwin.h>

class CDatVIF {
public:
    CDatVIF() { Reset(); }

    // TRUE when the file was read whole, its CRC matched and the keys were
    // taken; on FALSE the values stay as they were.
    BOOL Read(LPCSTR lpszPath);
    DWORD GetPackage() const { return m_dwPackage; }
    const CString& GetUrl() const { return m_strUrl; }
    void Reset()
    {
        m_dwPackage = 0;
        m_strUrl.Empty();
    }

    // A version file is a few hundred bytes; anything past this is not one
    // and is refused before it is read.
    static const DWORD kMaxFileSize = 64 * 1024;

private:
    DWORD m_dwPackage;
    CString m_strUrl;
};
