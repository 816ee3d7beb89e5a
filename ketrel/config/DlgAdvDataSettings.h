// "Advanced Data Settings", run from the Data option page: the auto-connect
// idle time (kept hidden; its index only travels between the page and the
// list) and, for carriers with dynamic Mobile IP key update, the modem's
// MN authenticator with its reset.
#pragma once

#include <afxwin.h>

#include "PrefSeams.h"
#include "resource.h"

class CPrefDataModel;

// The MN authenticator without the window.
class CMnAuth {
public:
    // The value as a signed number, or empty (logged) when the read failed.
    static CString Read(DWORD dwTimeout);
    // Asks first; out of service says so and calls nothing. TRUE when the
    // value must be shown again.
    static BOOL Reset(IPrefUi& ui, BOOL bInService, DWORD dwTimeout);
};

class CDlgAdvDataSettings : public CDialog, private IPrefUi {
public:
    enum { IDD = IDD_ADV_DATA_SETTINGS };
    // pOwner: the Data page's values; its changed mask takes bit 0x20.
    explicit CDlgAdvDataSettings(CPrefDataModel* pOwner, CWnd* pParent = NULL);

    // Takes the idle-time index from the page's values.
    void SetValues(int nAutoConnectTimer) { m_nIdleTime = nAutoConnectTimer; }
    int m_nIdleTime = -1;
    // For tests: the modem calls' time-out and the DMU flag.
    BOOL m_bDmu = FALSE;
    DWORD m_dwTimeout = 1000;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int Ask(UINT nStringId, UINT nType) override;
    void Inform(const CString& strText) override;
    BOOL PromptCode(UINT, UINT, BOOL, BOOL, int, CString&) override { return FALSE; }

    void ShowMnAuth();
    void OnResetMnAuth();

    CPrefDataModel* m_pOwner;
};
