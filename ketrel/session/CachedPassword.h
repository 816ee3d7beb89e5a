// The password the user last gave for a data call, kept for the running
// modem session only, so that an auto-connect restart of the same call
// does not ask again. Slot 0 holds a dial-up entry's password keyed by the
// entry name, slot 1 the Mobile IP session password keyed by the NAI.
// Nothing is written anywhere; Clear wipes the texts' memory.
#pragma once

#include <afx.h>

class CCachedPassword {
public:
    CCachedPassword();
    ~CCachedPassword();

    // bSlot FALSE: the dial-up slot; TRUE: the Mobile IP slot.
    void Set(LPCSTR lpszKey, LPCSTR lpszPassword, BOOL bSlot);
    // TRUE with the slot's password when its key equals strKey (case
    // counts); with bTakeKey, a different key is replaced by the slot's.
    // An empty slot or an empty key never answers.
    BOOL Lookup(CString& strKey, CString& strPassword, BOOL bSlot, BOOL bTakeKey);
    void Clear();

    // The roaming ("Call Guard") and data-charge warnings accepted during
    // this auto-connect session.
    BYTE m_bRoamingConfirmed;
    BYTE m_bChargesConfirmed;

private:
    CCachedPassword(const CCachedPassword&) = delete;
    CCachedPassword& operator=(const CCachedPassword&) = delete;

    struct Slot {
        CString strKey;
        CString strPassword;
    };
    Slot m_slots[2];
};
