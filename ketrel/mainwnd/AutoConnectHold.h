// Holds the connection manager's auto-connect for the life of the object:
// no connection starts while a dialog or box of the main window is up.
// The user can exit from inside such a dialog, which deletes the manager:
// the hold lets go only of a manager that still exists.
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
        if (m_pMgr && g_pConnMgr.load() == m_pMgr)
            m_pMgr->EnableAutoConnect(TRUE);
    }

private:
    CAutoConnectHold(const CAutoConnectHold&) = delete;
    CAutoConnectHold& operator=(const CAutoConnectHold&) = delete;
    CObjConnMgr* m_pMgr;
};
