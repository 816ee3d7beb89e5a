// One entry of the saved dial-up list, the content of "NQDun.sdn": the
// entry's name and the three choices the phone book does not keep.
#pragma once

#include <afx.h>

class CDunItem : public CObject {
    DECLARE_SERIAL(CDunItem)
public:
    CDunItem();

    // The name as an archive text, then each flag's low byte.
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int m_bUsePrefix1;
    int m_bUseAreaCode;
    int m_bSavePassword;
};
