// The Options dialog and its preference pages. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgPref : public CDlgNotYet {
public:
    enum { IDD = IDD_PREF };
    explicit CDlgPref(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
    // The page shown first by its dialog id; 0 the default page.
    void SetInitialPage(UINT nPageId) { m_nInitialPage = nPageId; }
    UINT m_nInitialPage = 0;
};
