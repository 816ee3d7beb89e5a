// The System and Sounds pages without their windows: each NAM's serving
// system and preferred mode with the modem's CAI revision and preferred
// radio configuration, and the earpiece and key-beep levels.
#pragma once

#include "CfgFieldModel.h"
#include "CfgNamModel.h"

// Every slot holds a list position ("-1" without selection). The CAI
// revision and the preferred RC are the modem's, not a NAM's.
class CCfgSystemModel : public CCfgNamModel {
public:
    enum Field { ServingSystem, Mode, CaiRev, PrefRc, FieldCount };
    enum { ModeCount = 3, CaiRevCount = 6, PrefRcCount = 5 };
    CCfgSystemModel();

    // The serving-system list's position of a modem value and back, for
    // the carrier the session read (-1 / false: none).
    static int ServingPosition(WORD wValue);
    static bool ServingValue(int nPosition, WORD* pwValue);
    // A mode the list does not know shows as its first entry, and a
    // position outside the list is written as that entry's mode.
    static int ModePosition(WORD wValue);
    static WORD ModeValue(int nPosition);

    bool IsModemWide(int nField) const override { return nField == CaiRev || nField == PrefRc; }
    bool ReadModemWide() override;

protected:
    void ReadNam(int nNam) override;
    CString CheckField(int, CString&) override { return CString(); }
    void WriteNam(int nNam) override;
    void WriteModemWide() override;
};

// Two level lists, read with 2t and written with t.
class CCfgSoundsModel : public CCfgFieldModel {
public:
    enum FieldId { Earpiece, KeyBeep, FieldCount };
    CCfgSoundsModel();
};
