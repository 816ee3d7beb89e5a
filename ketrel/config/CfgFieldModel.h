// A configuration page without NAM, described as a table of its fields and
// kept without its window. Each row names the field's control, the modem
// calls that read and write it, their time-out, how a value maps onto the
// control, what a failed read leaves, and the log texts of failures; the
// model walks the table to load, check and write, and the page walks the
// same table to move values between the model and the controls. Fields no
// row can say (a pair behind one list, the emergency entries) are custom
// rows whose reading and writing the page's model does itself.
//
// A new page of this kind is three things: a const table of rows made with
// CfgCheck, CfgList, CfgEdit, CfgOctets, CfgMaskBit or CfgCustom (the Data
// page's in CfgTableModels.cpp reads as the page's field list); a model
// built on the table, overriding ReadCustom and WriteCustom for its custom
// rows, or Load and Write when the page reads as a whole (E911); and a
// CCfgTablePage given the model and the control that takes the focus.
#pragma once

#include <afx.h>

#include <vector>

#include "VyxCdma1x.h"

// What the user sees: a check box, a drop-down list, an edit, or the four
// octet edits of an IPv4 address.
enum class CfgControlKind { Check, List, Edit, Octets };

// How the modem holds the value: a 16-bit number, an IPv4 address as a
// 32-bit number, a text, one bit of a 16-bit mask (written back with the
// other bits as read), or the page model's own business.
enum class CfgAccess { Word, Address, Text, MaskBit, Custom };

// What a failed read leaves in the control: an unchecked box, a list
// without selection or an empty edit; or what it showed before.
enum class CfgOnReadFail { Clear, Keep };

using CfgGetWord = VYX_RCODE(WINAPI*)(WORD*, DWORD);
using CfgSetWord = VYX_RCODE(WINAPI*)(WORD, DWORD);
using CfgGetAddress = VYX_RCODE(WINAPI*)(DWORD*, DWORD);
using CfgSetAddress = VYX_RCODE(WINAPI*)(DWORD, DWORD);
using CfgGetText = VYX_RCODE(WINAPI*)(char*, DWORD, DWORD);
using CfgSetText = VYX_RCODE(WINAPI*)(const char*, DWORD);

// A time-out as a multiple of the modem-call time-out t, or fixed.
struct CfgTimeout {
    int nTimesT;
    DWORD dwFixedMs;
};
constexpr CfgTimeout TimesT(int n) { return {n, 0}; }
constexpr CfgTimeout FixedMs(DWORD ms) { return {0, ms}; }

struct CfgField {
    CfgControlKind control;
    CfgAccess access;
    UINT ids[4];  // the control; an address's four octet edits in order
    int nLimit;   // edits: most characters, 0 for none
    CfgTimeout timeout;
    // Lists: the strings that fill them, and the modem value of each
    // position (none: the position is the value, nValues positions).
    UINT nFirstText, nLastText;
    const WORD* pValues;
    int nValues;
    WORD wBit;  // MaskBit: the bit the box stands for
    CfgOnReadFail onReadFail;
    // A write that fails empties the field (texts the modem may refuse).
    bool bEmptyOnWriteFail;
    // Failures as "<call> Failed: %i"; none: not logged.
    LPCSTR lpszGetFailed;
    LPCSTR lpszSetFailed;
    CfgGetWord pfnGetWord;
    CfgSetWord pfnSetWord;
    CfgGetAddress pfnGetAddress;
    CfgSetAddress pfnSetAddress;
    CfgGetText pfnGetText;
    CfgSetText pfnSetText;
    // The write's time-out, where it differs from the read's.
    CfgTimeout setTimeout;
};

// The rows a page table is made of.
CfgField CfgCheck(UINT nId, CfgGetWord pfnGet, CfgSetWord pfnSet, CfgTimeout timeout, LPCSTR lpszGetFailed,
                  LPCSTR lpszSetFailed);
CfgField CfgList(UINT nId, UINT nFirstText, UINT nLastText, const WORD* pValues, int nValues, CfgGetWord pfnGet,
                 CfgSetWord pfnSet, CfgTimeout timeout, LPCSTR lpszGetFailed, LPCSTR lpszSetFailed);
CfgField CfgEdit(UINT nId, int nLimit, CfgGetText pfnGet, CfgSetText pfnSet, CfgTimeout timeout,
                 LPCSTR lpszGetFailed, LPCSTR lpszSetFailed);
CfgField CfgOctets(const UINT (&ids)[4], CfgGetAddress pfnGet, CfgSetAddress pfnSet, CfgTimeout timeout,
                   LPCSTR lpszGetFailed, LPCSTR lpszSetFailed);
CfgField CfgMaskBit(UINT nId, WORD wBit, CfgGetWord pfnGet, CfgSetWord pfnSet, CfgTimeout timeout,
                    LPCSTR lpszGetFailed, LPCSTR lpszSetFailed);
// The row, written with a time-out of its own.
CfgField CfgWritesWithin(CfgField field, CfgTimeout timeout);
// A field the model reads and writes itself; lists name their strings.
CfgField CfgCustom(CfgControlKind control, UINT nId, int nLimit = 0, UINT nFirstText = 0, UINT nLastText = 0);
// A row whose failed read leaves what the control showed, and one whose
// failed write empties its field. A row without a setter is shown only.
CfgField KeptOnReadFail(CfgField field);
CfgField EmptiedOnWriteFail(CfgField field);

// The first part of a field that failed its check, and why.
struct CfgPartError {
    int nField = -1;
    int nPart = 0;
    CString strMessage;
};

class CCfgFieldModel {
public:
    // lpszSource: the page's name in the log.
    CCfgFieldModel(LPCSTR lpszSource, const CfgField* pFields, int nFields);
    virtual ~CCfgFieldModel() {}
    CCfgFieldModel(const CCfgFieldModel&) = delete;
    CCfgFieldModel& operator=(const CCfgFieldModel&) = delete;

    // t, the modem-call time-out.
    void SetTimeout(DWORD dwTimeout) { m_dwTimeout = dwTimeout; }
    DWORD Timeout() const { return m_dwTimeout; }

    int FieldCount() const { return (int)m_fields.size(); }
    const CfgField& Field(int nField) const { return m_pFields[nField]; }
    int FindControl(UINT nId, int* pnPart) const;
    int PartCount(int nField) const;

    // A field's value as its control shows it: a box "1" or "0", a list
    // its position ("-1" without selection), an edit its text, an
    // address one octet text per part.
    CString& Part(int nField, int nPart = 0) { return m_fields[nField].parts[nPart & 3]; }
    int Position(int nField) const;
    void SetPosition(int nField, int nPosition);

    void SetModified(int nField) { m_fields[nField].bModified = TRUE; }
    BOOL IsModified(int nField) const { return m_fields[nField].bModified; }
    BOOL IsModified() const;
    void ClearModified();

    // Reads every field in table order.
    virtual void Load();
    // The first modified part that fails: an octet above 255.
    virtual bool Validate(CfgPartError* pError) const;
    // Writes the modified fields in table order, then forgets the flags.
    virtual void Write();

    // A list's modem value at a position, and back; false without one.
    static bool ValueAt(const CfgField& field, int nPosition, WORD* pwValue);
    static int PositionOf(const CfgField& field, WORD wValue);

protected:
    virtual void ReadCustom(int) {}
    virtual void WriteCustom(int) {}
    DWORD TimeoutOf(const CfgField& field) const;
    DWORD WriteTimeoutOf(const CfgField& field) const;
    // One failure line: the text with the result code.
    void LogFailure(LPCSTR lpszText, VYX_RCODE rc) const;

private:
    struct State {
        CString parts[4];
        BOOL bModified = FALSE;
    };
    void ReadField(int nField);
    void WriteField(int nField);
    void Fallback(int nField);

    CString m_strSource;
    const CfgField* m_pFields;
    std::vector<State> m_fields;
    DWORD m_dwTimeout = 1000;
};
