// The firmware and PRL upgrade dialog. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgBinUpgrade : public CDlgNotYet {
public:
    enum { IDD = IDD_BIN_UPGRADE_NOT_YET };
    explicit CDlgBinUpgrade(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
    // 0 firmware, 1 PRL.
    void SetUpgradeKind(int nKind) { m_nKind = nKind; }
    // Whether release a is newer than release b.
    static bool IsNewerRelease(const char* a, const char* b);
    int m_nKind = 0;
};
