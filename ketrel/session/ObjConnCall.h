// A call that the program sees only through the modem's call
// notifications: a data, voice or fax call the modem set up by itself.
#pragma once

#include "ObjConn.h"

struct CallObjInfo {
    CString strText2;
    CString strText3;
    CString strText4;
    DWORD dwValue1;
    DWORD dwValue2;
    DWORD dwValue3;
    DWORD dwValue4;
    DWORD dwCallType;
};

class CObjConnCall : public CObjConn {
public:
    // Call types: 0 and 1 data, 2 voice, 3 fax.
    CObjConnCall();
    virtual ~CObjConnCall();

    void Reset() override;
    void Start(DWORD dwCallType);
    void SetState(int nState);
    void End();
    CallObjInfo& GetCallInfo(CallObjInfo& info) const;

    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;
    DWORD m_dwValue1;
    DWORD m_dwValue2;
    DWORD m_dwValue3;
    DWORD m_dwValue4;
    DWORD m_dwCallType;
    // 1 idle or started, 2 ended, others as the manager sets them.
    int m_nState;
    BYTE m_bStarted;

protected:
    DECLARE_MESSAGE_MAP()
};
