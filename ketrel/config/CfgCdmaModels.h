// The CDMA and CDMA-2 pages without their windows: the NAM's IMSI and
// channels, and its home SID/NID table with the registration switches.
#pragma once

#include "CfgNamModel.h"
#include "VyxCdma1x.h"

// The checks of an IMSI's parts, shared by the CDMA and CDMA-3 pages: an
// MCC or IMSI_11_12 short of its digits is padded with zeros in front;
// empty passes; the message says what is wrong.
CString CheckMccText(CString& text);
CString CheckImsi1112Text(CString& text);
CString CheckImsiSText(const CString& text);

class CCfgCdma1Model : public CCfgNamModel {
public:
    enum Field { Mcc, Imsi1112, ImsiS, PrimaryA, PrimaryB, SecondaryA, SecondaryB, FieldCount };
    CCfgCdma1Model() : CCfgNamModel(FieldCount) {}

    // Whether NAM 1's IMSI as read is short of 15 digits ("Class 1").
    BOOL IsClass1() const { return m_bClass1; }

protected:
    void ReadNam(int nNam) override;
    CString CheckField(int nField, CString& text) override;
    void WriteNam(int nNam) override;

private:
    BOOL m_bClass1 = FALSE;
};

class CCfgCdma2Model : public CCfgNamModel {
public:
    // The switches' slots hold "1" or "0"; the table has its own store.
    enum Field { TermHome, TermSid, TermNid, Table, FieldCount };
    enum { PairCount = 20, MaxSid = 32767, MaxNid = 65535 };
    CCfgCdma2Model();

    const VYX_SIDNID_TABLE& GetTable(int nNam) const { return m_table[nNam & 1]; }

    // Stores a pair edited in the pair dialog into the shown NAM's table:
    // -1 (empty) stores 0; a changed value out of range stores nothing more.
    enum PairResult { PairStored, SidOutOfRange, NidOutOfRange };
    PairResult StorePair(int nIndex, long nSid, long nNid);

protected:
    void ReadNam(int nNam) override;
    CString CheckField(int, CString&) override { return CString(); }
    void WriteNam(int nNam) override;

private:
    VYX_SIDNID_TABLE m_table[2];
};
