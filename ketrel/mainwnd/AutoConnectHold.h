// Holds the connection manager's auto-connect for the life of the object:
// no connection starts while a dialog or box of the main window is up.
#pragma once

#include "session/ObjConnMgr.h"

class CAutoConnectHold {
public:
    explicit CAutoConnectHold(CObjConnMgr* pMgr) : m_pMgr(pMgr)
    {
        if (m_pMgr)
            m_pMgr->EnableAutoConnect(FALSE);
    }
    ~CAutoConnectHold()
    {
        if (m_pMgr)
            m_pMgr->EnableAutoConnect(TRUE);
    }

private:
    CAutoConnectHold(const CAutoConnectHold&) = delete;
    CAutoConnectHold& operator=(const CAutoConnectHold&) = delete;
    CObjConnMgr* m_pMgr;
};
