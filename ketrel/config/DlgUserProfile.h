// "User Profile": the profile name, user name, password and dial string of
// the vehicle modem's fallback connection, run by the Network option page.
// A failed write keeps the dialog open with what was typed.
#pragma once

#include <afxwin.h>

#include "UserProfileForm.h"
#include "resource.h"

class CDlgUserProfile : public CDialog {
public:
    enum { IDD = IDD_USER_PROFILE };
    // dwTimeout: the modem-call time-out; the set-up's calls take twice it.
    explicit CDlgUserProfile(DWORD dwTimeout, CWnd* pParent = NULL)
        : CDialog(IDD, pParent), m_dwTimeout(dwTimeout)
    {
    }

    CUserProfileForm m_form;

protected:
    BOOL OnInitDialog() override;
    // Called when OK or Enter is pressed: refuse an empty name, else write.
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    DWORD m_dwTimeout;
};
