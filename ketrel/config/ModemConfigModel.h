// The Modem Configuration dialog without its window: the identification
// of both NAMs (name, MDN, ACCOLC) with their modified flags, the order in
// which Save writes them and the pages, and how closing ends the modem's
// programming session.
#pragma once

#include <afx.h>

#include <vector>

#include "CfgPage.h"

class CModemConfigModel {
public:
    CModemConfigModel() {}
    CModemConfigModel(const CModemConfigModel&) = delete;
    CModemConfigModel& operator=(const CModemConfigModel&) = delete;

    // t, the modem-call time-out.
    void SetTimeout(DWORD dwTimeout) { m_dwTimeout = dwTimeout; }

    // Reads both NAMs' texts; a failed read leaves that text empty.
    void LoadNamIdentification();
    void SelectNam(BOOL bNam1) { m_bNam1 = bNam1 ? 1 : 0; }
    BOOL IsNam1() const { return m_bNam1; }
    int CurrentNam() const { return m_bNam1 ? 0 : 1; }

    CString GetNamName() const { return m_strName[CurrentNam()]; }
    CString GetMdn() const { return m_strMdn[CurrentNam()]; }
    CString GetAccolc() const { return m_strAccolc[CurrentNam()]; }
    // A text typed on a page, for the current NAM.
    void SetNamName(LPCSTR lpszText);
    void SetMdn(LPCSTR lpszText);
    void SetAccolc(LPCSTR lpszText);
    CString NamName(int nNam) const { return m_strName[nNam & 1]; }
    CString Mdn(int nNam) const { return m_strMdn[nNam & 1]; }
    CString Accolc(int nNam) const { return m_strAccolc[nNam & 1]; }
    void ClearModified();

    // The pages in the order Save applies them; the CDMA page is also
    // applied right after an IMSI_S derived from a new MDN.
    // Reset takes them in an order of its own, the Mobile IP pages among
    // them; the NAM pages hand over their identification texts.
    struct Pages {
        std::vector<ICfgPage*> applyOrder;
        std::vector<ICfgPage*> resetOrder;
        std::vector<ICfgPage*> namPages;
        std::vector<ICfgPage*> mobileIp;
        ICfgPage* pCdma = nullptr;
    };
    void SetPages(const Pages& pages) { m_pages = pages; }
    const Pages& GetPages() const { return m_pages; }

    BOOL IsAnyPageModified() const;
    // Mobile IP pages first, then the others; stops at the first failure.
    BOOL ValidateAll() const;
    BOOL SaveAll();
    void ResetAll();

    BOOL IsSaved() const { return m_bSaved; }
    void SetSaved() { m_bSaved = 1; }
    // Commits both NAMs and resets the modem after a save, abandons both
    // otherwise.
    enum EndResult { Abandoned, CommittedAndReset, ResetFailed };
    EndResult EndProgramming();

private:
    void WriteNamIdentification(int nNam);

    DWORD m_dwTimeout = 1000;
    BYTE m_bSaved = 0;
    BOOL m_bModName[2] = {FALSE, FALSE};
    BOOL m_bModMdn[2] = {FALSE, FALSE};
    BOOL m_bModAccolc[2] = {FALSE, FALSE};
    CString m_strName[2];
    CString m_strMdn[2];
    CString m_strAccolc[2];
    BYTE m_bNam1 = 1;
    Pages m_pages;
};
