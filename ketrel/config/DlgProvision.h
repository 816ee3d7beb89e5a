// The activation wizard: a hidden modal dialog that owns the ten pages,
// shows one at a time as the pages' messages ask, and at the end of the
// manual path commits what they gathered into the modem. Its decisions
// are CProvisionModel's; this class shows pages and passes messages on.
#pragma once

#include <afxwin.h>

#include <vector>

#include "ProvisionHost.h"
#include "ProvisionModel.h"
#include "resource.h"

class CProvPage;
class CDlgProvWelcome;
class CDlgProvChoice;
class CDlgProvInfo;
class CDlgProvM2;
class CDlgProvM3;
class CDlgProvDone;
class CDlgProvSID;
class CDlgProvAcct;
class CDlgProvA1;
class CDlgProvMsg;

class CDlgProvision : public CDialog, public CProvisionModel {
public:
    enum { IDD = IDD_PROVISION };
    explicit CDlgProvision(CWnd* pParent = NULL);
    virtual ~CDlgProvision();

    void SetStartStep(int nStep) { m_nStartStep = nStep; }
    // Shows the step's page (at the rectangle when one is given) and hides
    // the others; step 8 commits first.
    void ShowStep(int nStep, const CRect* pRect, LPARAM lParam);
    // Ends the pages, then closes a write session no commit ended.
    virtual BOOL DestroyWindow();

    IProvisionHost& Host() { return m_host; }
    IProvVoiceHost& VoiceHost() { return m_host; }

    CDlgProvWelcome* m_pWelcome = nullptr;
    CDlgProvChoice* m_pChoice = nullptr;
    CDlgProvInfo* m_pInfo = nullptr;
    CDlgProvM2* m_pM2 = nullptr;
    CDlgProvM3* m_pM3 = nullptr;
    CDlgProvDone* m_pDone = nullptr;
    CDlgProvSID* m_pSid = nullptr;
    CDlgProvAcct* m_pAcct = nullptr;
    CDlgProvA1* m_pA1 = nullptr;
    CDlgProvMsg* m_pMsg = nullptr;
    // The same pages in creation order.
    std::vector<CProvPage*> m_pages;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    void HideOtherPages(CProvPage* pShown);

    afx_msg LRESULT OnNextMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBackMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFinishMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHintsMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMessageMsg(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pPos);
    DECLARE_MESSAGE_MAP()

    CProvisionHost m_host;
};
