// One entry of the dial-up entry list: what the phone book says of an
// entry that dials through the modem, with the program's three choices.
// Rebuilt from the phone book, never written to a file.
#pragma once

#include <afx.h>

class CDunItem2 : public CObject {
    DECLARE_DYNAMIC(CDunItem2)
public:
    CDunItem2();

    CString m_strName;
    CString m_strCountryCode;
    CString m_strAreaCode;
    CString m_strPhoneNumber;
    CString m_strUserName;
    CString m_strPassword;
    // The domain the user confirmed in the connection's properties.
    CString m_strEditedDomain;
    CString m_strDomain;
    CString m_strDeviceName;
    int m_bUsePrefix1;
    int m_bUseAreaCode;
    int m_bSavePassword;
};
