// The Protocol Statistics window. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgProtoStats : public CDlgNotYet {
public:
    enum { IDD = IDD_PROTO_STATS };
    explicit CDlgProtoStats(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
    // Stops the polling thread and waits for its end; none runs yet.
    void StopPollThread() {}
};
