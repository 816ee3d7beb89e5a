// The scratch pad's text as it is kept in "scratch.dat": one archived
// string, with no object tag or class record before it.
#pragma once

#include <afx.h>

class CScratch : public CObject {
    DECLARE_SERIAL(CScratch)
public:
    CScratch() {}
    void Serialize(CArchive& ar) override;

    CString m_strText;
};
