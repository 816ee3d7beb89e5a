// The software-update download window (modeless). Not built yet: it takes
// its source and says that it is not there yet.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgUpdateDL : public CDlgNotYet {
public:
    enum { IDD = IDD_UPDATE_DL };
    CDlgUpdateDL() : CDlgNotYet(IDD) {}

    // 1 when both texts are given (the source is taken), else 0.
    int SetSource(const CString& strUrl, const CString& strTarget)
    {
        if (strUrl.IsEmpty() || strTarget.IsEmpty())
            return 0;
        m_strUrl = strUrl;
        m_strTarget = strTarget;
        return 1;
    }
    bool IsDownloading() const { return false; }

    CString m_strUrl;
    CString m_strTarget;
};
