// What CUtility's dial-up entry persistence needs of the dial-up layer,
// which the modem session builds on top of the foundation: the phone
// book's entries that dial through the modem, read, made and changed, and
// the vehicle modem's own set-up of a connection. The program puts the
// session's layer in place at start; the one that stands in before knows
// no entries and makes none.
#pragma once

#include <windows.h>

#include "ZjRas.h"

// Results of every operation.
enum DunResult {
    kDunOk = 0,
    kDunErrRas = -1,          // any other RAS error; a modem entry with no profile code
    kDunErrProps = -2,        // properties unreadable (610, 623); worker already running
    kDunErrName = -3,         // invalid entry name (123)
    kDunErrExists = -4,       // the entry exists (183)
    kDunErrPhoneBook = -5,    // the phone book cannot be opened (621)
    kDunErrNotModem = -6,     // the entry does not dial through the modem
    kDunErrEnum = -7,         // RasEnumEntries failed
    kDunErrListEmpty = -8,    // no entry name left
    kDunErrNoModem = -9,      // the modem is not among the RAS devices
    kDunErrTimeout = -11,     // the previous connection did not go in 10000 ms
    kDunErrNotInit = -12,     // DunInit has not run (no device name)
    kDunErrDial = -13,        // RasDial failed
};

// What DunGetEntry reads of an entry. Each field holds the longest text
// its RAS field can give; the domain holds a phone number for the modem's
// own connections, which keep their profile code there.
struct DunEntryFields {
    char szCountryCode[RAS_MaxAreaCode + 1];
    char szAreaCode[RAS_MaxAreaCode + 1];
    char szPhoneNumber[RAS_MaxPhoneNumber + 1];
    char szUserName[UNLEN + 1];
    char szPassword[PWLEN + 1];
    char szDomain[RAS_MaxPhoneNumber + 1];
};

class IDialupEntries {
public:
    virtual ~IDialupEntries() {}

    virtual int CreateEntry(LPCSTR /*lpszName*/, BOOL /*bUseCountryAndArea*/, LPCSTR /*lpszCountryCode*/,
                            LPCSTR /*lpszAreaCode*/, LPCSTR /*lpszPhoneNumber*/, LPCSTR /*lpszUserName*/,
                            LPCSTR /*lpszPassword*/, LPCSTR /*lpszDomain*/)
    {
        return kDunErrNotInit;
    }
    virtual int SetEntry(LPCSTR /*lpszName*/, BOOL /*bUseCountryAndArea*/, LPCSTR /*lpszCountryCode*/,
                         LPCSTR /*lpszAreaCode*/, LPCSTR /*lpszPhoneNumber*/, LPCSTR /*lpszUserName*/,
                         LPCSTR /*lpszPassword*/, LPCSTR /*lpszDomain*/)
    {
        return kDunErrNotInit;
    }
    virtual int GetEntry(LPCSTR /*lpszName*/, DunEntryFields* /*pFields*/) { return kDunErrNotInit; }
    virtual int EnumEntries(int* /*pnCount*/) { return kDunErrNotInit; }
    // lpszName holds RAS_MaxEntryName + 1 bytes.
    virtual int GetNextEntryName(LPSTR /*lpszName*/) { return kDunErrNotInit; }
    // A name that can go into the phone-book file as a section of its own.
    virtual BOOL IsSafeEntryName(LPCSTR /*lpszName*/) { return FALSE; }
    virtual BOOL WriteModemSetup(int /*nProfile*/, LPCSTR /*lpszName*/, LPCSTR /*lpszUserName*/,
                                 LPCSTR /*lpszPassword*/, LPCSTR /*lpszNumber*/)
    {
        return FALSE;
    }

    // NULL puts back the one that knows no entries.
    static void Set(IDialupEntries* pEntries);
    static IDialupEntries& Get();
};
