// The real dial-up layer behind the connection manager's seam: the program
// hands this to its manager, tests hand their own.
#pragma once

#include "IDunLayer.h"

class CDunLayerBinding : public IDunLayer {
public:
    int StartRasDisconnect() override;
    BOOL DunFindActiveConnection(CString& strEntry, CString& strNumber, DWORD& dwRasState) override;
    int VyxDunIsAlive(int* pnState) override;
};
