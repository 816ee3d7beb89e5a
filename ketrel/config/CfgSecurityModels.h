// The Security, Security-2 and Modem Settings pages without their windows:
// their field tables, the lock code's check, the access lock's questions
// and the fields a row cannot say.
#pragma once

#include "CfgFieldModel.h"

// The PAP and Simple IP user ids and passwords, each read and written on
// its own; a write the modem refuses empties that field only.
class CCfgSecurityModel : public CCfgFieldModel {
public:
    enum FieldId { PapUser, PapPassword, Sip1User, Sip1Password, Sip2User, Sip2Password, FieldCount };
    CCfgSecurityModel();

    // The field's Clear button: an empty field stays as it is and
    // unchanged; false then.
    bool Clear(int nField);
};

// What locking the modem needs beyond the modem: whether a call is up, the
// user's answers, and the connection manager's and menus' view of the lock.
class ICfgLockHost {
public:
    virtual ~ICfgLockHost() {}
    virtual BOOL IsCallActive() = 0;
    // A box with a string of the program's table, its "%s" the device
    // word; the button chosen.
    virtual int Ask(UINT nStringId, UINT nType) = 0;
    // The program's exit or the dialog's end began while a box was up.
    virtual BOOL IsEnding() = 0;
    // Locked: the connection manager's flag set; unlocked: cleared, and
    // the main window's menus follow.
    virtual void SetModemLocked(BOOL bLocked) = 0;
};

// When the modem locks itself, its lock code, and whether it is locked.
class CCfgSecurity2Model : public CCfgFieldModel {
public:
    enum FieldId { LockMode, LockCode, LockState, FieldCount };
    CCfgSecurity2Model();

    void SetHost(ICfgLockHost* pHost) { m_pHost = pHost; }
    // The main window's unlock prompt takes four digits and nothing else,
    // so no other code may reach the modem.
    static bool IsLockCode(LPCSTR lpszCode);
    bool Validate(CfgPartError* pError) const override;

protected:
    void ReadCustom(int nField) override;
    void WriteCustom(int nField) override;

private:
    ICfgLockHost* m_pHost = nullptr;
};

// The codes, warranty date and subsidy lock, shown only; the slot cycle
// index and the current NAM, which the user may change.
class CCfgSettingsModel : public CCfgFieldModel {
public:
    enum FieldId {
        Spc, FieldService, Warranty, Otksl, UsesRemaining, FailuresUntilReset, Sci, CurrentNam, SpcChange,
        FieldCount
    };
    enum { SciCount = 8 };
    CCfgSettingsModel();

protected:
    void ReadCustom(int nField) override;
    void WriteCustom(int nField) override;
};
