// The voice-assisted (or automated) activation page: shows the OTASP
// number, takes the radio off the packet network, waits for the modem to
// confirm and places the call. Its decisions are CProvVoiceCall's.
#pragma once

#include "ProvPage.h"
#include "ProvVoiceCall.h"
#include "resource.h"

class CDlgProvA1 : public CProvPage {
public:
    enum { IDD = IDD_PROV_A1 };
    enum { kTimerId = 0, kMaxNumberChars = 32 };
    explicit CDlgProvA1(CWnd* pParent) : CProvPage(IDD, pParent) {}
    virtual ~CDlgProvA1();

    CProvVoiceCall* GetCall() { return m_pCall; }

protected:
    virtual BOOL OnInitDialog();
    virtual void Refresh() { UpdateNext(); }
    virtual void OnNext();
    virtual void OnCancel();
    // Only Cancel and Hints are left; a text replaces the wait's.
    void ShowWaiting(UINT nTextId);
    afx_msg void UpdateNext();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CProvVoiceCall* m_pCall = nullptr;
};
