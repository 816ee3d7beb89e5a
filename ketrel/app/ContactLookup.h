// The phone book as the foundation's name look-up sees it
// (CUtility::LookupContactName): messaging, built on top of the
// foundation, sets its own as the main window starts; before that no
// number has a name.
#pragma once

#include <afx.h>

class IContactLookup {
public:
    virtual ~IContactLookup() {}

    // The contact's name ("Last, First") for a number, or for an e-mail
    // address when bTryEmail; FALSE when the phone book knows neither.
    virtual BOOL FindName(LPCSTR /*lpszNumber*/, BOOL /*bTryEmail*/, CString& /*strName*/) { return FALSE; }

    // NULL puts back the one that knows no names.
    static void Set(IContactLookup* pLookup);
    static IContactLookup& Get();
};
