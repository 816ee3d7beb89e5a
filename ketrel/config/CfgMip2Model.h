// What the "M.IP-2" page keeps without its window: the Mobile IP
// behaviour and registration settings, the DMU key index and the MN
// authenticator, each as the text its control shows, with a modified flag
// per setting. One table says how each is read, checked and written.
#pragma once

#include <afx.h>

#include "VyxCdma1x.h"

class CCfgMip2Model {
public:
    // In the order the page writes them.
    enum Setting {
        Behaviour,
        RetryInterval,
        Retries,
        PrereRrqTime,
        Rfc2002Bis,
        RrqIfTraffic,
        QcDrsOpt,
        NumProfiles,
        PublicKeyIndex,
        kSettings
    };
    // How a setting's text stands for its value: a list's selected item
    // ("" none), an edit's digits, a check box's "1" or "0".
    enum Kind { List, Number, Check };
    struct Field {
        Setting setting;
        Kind kind;
        UINT nId;
        VYX_RCODE(WINAPI* pfnGet)(WORD*, DWORD);
        VYX_RCODE(WINAPI* pfnSet)(WORD, DWORD);
        const char* pszGetFailed;
        const char* pszSetFailed;
        // Bounds a changed number must keep; unchecked when nMax is 0.
        UINT nMin, nMax;
    };
    static const Field& FieldOf(int nSetting);

    CCfgMip2Model() {}
    CCfgMip2Model(const CCfgMip2Model&) = delete;
    CCfgMip2Model& operator=(const CCfgMip2Model&) = delete;

    // t, the modem-call time-out; the settings take twice that.
    void SetTimeout(DWORD dwTimeout) { m_dwTimeout = dwTimeout; }

    CString& Text(int nSetting) { return m_text[nSetting]; }
    void SetModified(int nSetting) { m_bModified[nSetting] = TRUE; }
    BOOL IsModified() const;
    void ResetFlags();

    // Every setting read, each whatever the others gave; a failed read
    // leaves the text empty (a box unchecked) and is logged.
    void Load();
    BOOL IsModified(int nSetting) const { return m_bModified[nSetting]; }
    // The changed settings in table order; a failed write is logged and
    // the next one still written.
    void Write();

    // The MN authenticator as the page shows it; empty when its read failed.
    CString ReadMnAuth();
    // Resets it in the modem; false when the modem refused.
    bool ResetMnAuth();

private:
    DWORD m_dwTimeout = 1000;
    CString m_text[kSettings];
    BOOL m_bModified[kSettings] = {};
};
