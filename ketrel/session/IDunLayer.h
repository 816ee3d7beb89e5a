// The dial-up layer as the connection manager and its call objects call
// it. The program passes the real layer; tests pass their own.
#pragma once

#include <afx.h>

class IDunLayer {
public:
    virtual ~IDunLayer() {}
    // 0 when the disconnect worker started, -2 when one already runs.
    virtual int StartRasDisconnect() = 0;
    // TRUE when a live modem connection was found and adopted.
    virtual BOOL DunFindActiveConnection(CString& strEntry, CString& strNumber, DWORD& dwRasState) = 0;
    // 1 alive (*pnState its RAS state), 0 gone, -1 no answer now.
    virtual int VyxDunIsAlive(int* pnState) = 0;
};
