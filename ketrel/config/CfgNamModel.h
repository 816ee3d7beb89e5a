// What a configuration page keeps without its window, for pages whose
// fields belong to a NAM: two slots per field (NAM 1, NAM 2) as the texts
// the page shows, a modified flag per field and NAM, a load flag per NAM,
// and the NAM shown. Each page's model says how its fields are read,
// checked and written; this class keeps the order: fields in page order,
// NAM 1 before NAM 2 when checking, the NAM not shown first when writing.
#pragma once

#include <afx.h>

#include <vector>

// The first field that failed its check, and the message saying why.
struct CfgFieldError {
    int nField = -1;
    int nNam = 0;
    CString strMessage;
};

class CCfgNamModel {
public:
    explicit CCfgNamModel(int nFields);
    virtual ~CCfgNamModel() {}
    CCfgNamModel(const CCfgNamModel&) = delete;
    CCfgNamModel& operator=(const CCfgNamModel&) = delete;

    // The modem-call time-out of the page's reads and writes.
    void SetTimeout(DWORD dwTimeout) { m_dwTimeout = dwTimeout; }
    DWORD Timeout() const { return m_dwTimeout; }

    int FieldCount() const { return m_nFields; }
    CString& Slot(int nField, int nNam) { return m_slots[nNam & 1][nField]; }
    void SetModified(int nField, int nNam) { m_modified[nNam & 1][nField] = TRUE; }
    BOOL IsModified(int nField, int nNam) const { return m_modified[nNam & 1][nField]; }
    BOOL IsModified() const;

    // 0 for NAM 1, 1 for NAM 2, as the modem numbers them.
    int ShownNam() const { return m_nShownNam; }
    void SetShownNam(int nNam) { m_nShownNam = nNam & 1; }

    // Both NAMs to be read again, nothing modified.
    void ResetFlags();
    // Reads the NAM from the modem when it has not been read since the
    // last ResetFlags; true when it did.
    bool LoadIfNeeded(int nNam);

    // Fields that belong to the modem rather than a NAM keep their value
    // and flag in NAM 1's slot whichever NAM is shown; such fields are read
    // at every showing (true when any was) and written before the NAMs.
    virtual bool IsModemWide(int) const { return false; }
    int SlotNam(int nField) const { return IsModemWide(nField) ? 0 : m_nShownNam; }
    virtual bool ReadModemWide() { return false; }

    // The first modified field that fails, or true. Short texts may be
    // padded in their slots on the way.
    bool Validate(CfgFieldError* pError);
    // Writes the modified fields of both NAMs, the one not shown first,
    // then forgets the flags. Results of the writes are the model's own
    // business.
    void Write();

protected:
    virtual void ReadNam(int nNam) = 0;
    // Empty message: the text passes.
    virtual CString CheckField(int nField, CString& text) = 0;
    virtual void WriteNam(int nNam) = 0;
    virtual void WriteModemWide() {}

    // Either field of a pair written together.
    BOOL IsEitherModified(int nFieldA, int nFieldB, int nNam) const
    {
        return IsModified(nFieldA, nNam) || IsModified(nFieldB, nNam);
    }

private:
    int m_nFields;
    std::vector<CString> m_slots[2];
    std::vector<BOOL> m_modified[2];
    BOOL m_bLoad[2] = {TRUE, TRUE};
    int m_nShownNam = 0;
    DWORD m_dwTimeout = 2000;
};

// The two message forms of the pages' checks.
CString ExactDigitsMessage(LPCSTR lpszLabel, int nDigits);
CString NumberRangeMessage(int nMin, int nMax);
