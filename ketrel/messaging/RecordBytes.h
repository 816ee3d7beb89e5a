// One record's numbers, times and strings in the archive's own byte forms,
// gathered on the stack and handed to the archive in a few large writes.
// A store of ten thousand records made a quarter of a million small calls
// into the archive, which cost more than writing the file itself.
#pragma once

#include <afx.h>

#include <string.h>

class CRecordBytes {
public:
    explicit CRecordBytes(CArchive& ar) : m_ar(ar), m_nUsed(0) {}
    CRecordBytes(const CRecordBytes&) = delete;
    CRecordBytes& operator=(const CRecordBytes&) = delete;

    // Four bytes, as the archive writes LONG, DWORD and a time.
    CRecordBytes& operator<<(DWORD dw)
    {
        if (sizeof m_buffer - m_nUsed < 4)
            Flush();
        memcpy(m_buffer + m_nUsed, &dw, 4);
        m_nUsed += 4;
        return *this;
    }
    CRecordBytes& operator<<(LONG l) { return *this << (DWORD)l; }
    CRecordBytes& operator<<(CTime time) { return *this << (DWORD)time.GetTime(); }
    // The archive's three length forms, then the characters.
    CRecordBytes& operator<<(const CString& string)
    {
        DWORD length = (DWORD)string.GetLength();
        if (length < 255) {
            BYTE b = (BYTE)length;
            Put(&b, 1);
        } else if (length < 0xFFFE) {
            BYTE head[3] = {0xFF, (BYTE)length, (BYTE)(length >> 8)};
            Put(head, 3);
        } else {
            BYTE head[3] = {0xFF, 0xFF, 0xFF};
            Put(head, 3);
            *this << length;
        }
        return Put((LPCSTR)string, length);
    }

    // Writes what is gathered; the record is complete in the archive only
    // after this, so each record ends with it.
    void Flush()
    {
        if (m_nUsed)
            m_ar.Write(m_buffer, m_nUsed);
        m_nUsed = 0;
    }

private:
    CRecordBytes& Put(const void* p, UINT n)
    {
        // Most fields of a record are empty: no copy call for them.
        if (n == 0)
            return *this;
        if (n > sizeof m_buffer - m_nUsed) {
            Flush();
            // Longer than the whole buffer (a long text): straight through.
            if (n > sizeof m_buffer) {
                m_ar.Write(p, n);
                return *this;
            }
        }
        memcpy(m_buffer + m_nUsed, p, n);
        m_nUsed += n;
        return *this;
    }

    CArchive& m_ar;
    UINT m_nUsed;
    BYTE m_buffer[1024];
};
