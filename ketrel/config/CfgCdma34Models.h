// The CDMA-3 and CDMA-4 pages without their windows: a NAM's true IMSI,
// and its EVRC switch with the three preferred voice service options.
#pragma once

#include "CfgNamModel.h"
#include "VyxCdma1x.h"

class CCfgCdma3Model : public CCfgNamModel {
public:
    enum Field { TrueMcc, TrueImsi1112, TrueImsiS, FieldCount };
    CCfgCdma3Model() : CCfgNamModel(FieldCount) {}

protected:
    void ReadNam(int nNam) override;
    CString CheckField(int nField, CString& text) override;
    void WriteNam(int nNam) override;
};

// The box's slot holds "1" or "0", each list's slot its position ("-1"
// without selection). The four values travel in one call each way.
class CCfgCdma4Model : public CCfgNamModel {
public:
    enum Field { EvrcEnabled, HomePage, HomeOrig, RoamOrig, FieldCount };
    enum { OptionCount = 4 };
    CCfgCdma4Model();

    // The service option at a list position, and back (-1: none).
    static bool OptionAt(int nPosition, WORD* pwOption);
    static int PositionOf(WORD wOption);

protected:
    void ReadNam(int nNam) override;
    CString CheckField(int, CString&) override { return CString(); }
    void WriteNam(int nNam) override;

private:
    // What the last successful read of each NAM gave: a list without
    // selection writes back the option the modem held, never one made up.
    WORD m_read[2][FieldCount];
    BOOL m_bRead[2] = {FALSE, FALSE};
};
