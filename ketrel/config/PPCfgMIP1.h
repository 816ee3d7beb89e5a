// The "M.IP" page: the modem's six Mobile IP profiles in a list, enabled,
// disabled and edited in the page's own profile cache, and the active
// profile; nothing reaches the modem before the dialog saves.
#pragma once

#include "CfgPlainPage.h"
#include "DatMIP.h"
#include "app/SortListCtrl.h"
#include "resource.h"

class CPPCfgMIP1 : public CCfgPlainPage {
    DECLARE_DYNCREATE(CPPCfgMIP1)
public:
    enum { IDD = IDD_CFG_MIP1 };
    CPPCfgMIP1();
    ~CPPCfgMIP1() override;

    BOOL IsModified() override;
    BOOL Validate() override { return TRUE; }
    BOOL Apply() override;

    // Runs the Mobile IP Profile dialog on a copy of a profile: true when
    // the user confirmed, the edited record then in it. Tests put their
    // own editor in its place.
    using EditProfileFunc = bool (*)(CWnd* pParent, MipProfile& profile);
    static EditProfileFunc s_pfnEditProfile;

    CDatMIP& Store() { return m_datMIP; }

protected:
    void OnInitPage() override;
    void ResetFlags() override;
    void LoadFromModem() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Whether the row of this profile is the Active User's; the list draws
    // it in the second font.
    static BOOL IsActiveUserRow(DWORD_PTR dwItemData);
    void FillProfileList();
    void UpdateButtons();
    int SelectedProfile() const;
    void SetEnabled(WORD wEnabled);
    void OnEdit();

    CSortListCtrl m_list;
    BOOL m_bActiveChanged = FALSE;
    CDatMIP m_datMIP;
    static CPPCfgMIP1* s_pPage;
};
