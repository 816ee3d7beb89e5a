// The session's cached data-call passwords.
#include "CachedPassword.h"

// Overwrites the text's memory before emptying it, so that a password does
// not linger in a freed block.
static void WipeText(CString& strText)
{
    int nLength = strText.GetLength();
    if (nLength > 0)
        SecureZeroMemory(strText.GetBuffer(nLength), nLength);
    strText.Empty();
}

CCachedPassword::CCachedPassword()
{
    Clear();
}

CCachedPassword::~CCachedPassword()
{
    Clear();
}

void CCachedPassword::Set(LPCSTR lpszKey, LPCSTR lpszPassword, BOOL bSlot)
{
    Slot& slot = m_slots[bSlot ? 1 : 0];
    WipeText(slot.strKey);
    WipeText(slot.strPassword);
    slot.strKey = lpszKey;
    slot.strPassword = lpszPassword;
}

BOOL CCachedPassword::Lookup(CString& strKey, CString& strPassword, BOOL bSlot, BOOL bTakeKey)
{
    const Slot& slot = m_slots[bSlot ? 1 : 0];
    // A slot without a key holds nothing: it must never hand out an empty
    // password as if one had been given.
    if (slot.strKey.IsEmpty())
        return FALSE;
    if (slot.strKey != strKey) {
        if (!bTakeKey)
            return FALSE;
        strKey = slot.strKey;
    }
    strPassword = slot.strPassword;
    return TRUE;
}

void CCachedPassword::Clear()
{
    m_bRoamingConfirmed = 0;
    m_bChargesConfirmed = 0;
    for (Slot& slot : m_slots) {
        WipeText(slot.strKey);
        WipeText(slot.strPassword);
    }
}
