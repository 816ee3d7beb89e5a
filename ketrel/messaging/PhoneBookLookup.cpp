// A look-up answers from what the phone book holds, making it hidden when
// none is open; it never starts a synchronisation with Outlook.
#include "PhoneBookLookup.h"

#include "DlgPhonebook.h"

namespace {

class CPhoneBookLookup : public IContactLookup {
public:
    BOOL FindName(LPCSTR lpszNumber, BOOL bTryEmail, CString& strName) override
    {
        CDlgPhonebook* pBook = CDlgPhonebook::GetOrCreate();
        CString first;
        CString last;
        if (!pBook || !(pBook->FindByNumber(lpszNumber, first, last) ||
                        (bTryEmail && pBook->FindByEmail(lpszNumber, first, last))))
            return FALSE;
        strName = CDlgPhonebook::FormatContactName(first, last);
        return TRUE;
    }
};

}  // namespace

IContactLookup& PhoneBookLookup()
{
    static CPhoneBookLookup s_lookup;
    return s_lookup;
}
