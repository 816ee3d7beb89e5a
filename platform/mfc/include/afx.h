// Core of our class library in MFC's shape: the types the suite's code
// expects from <afx.h>. Written on Win32 and the C++ standard library.
#pragma once

#include <windows.h>
#include <tchar.h>

class CString {
public:
    CString();
    CString(const CString& other);
    CString(LPCSTR text);
    ~CString();
    CString& operator=(const CString& other);
    CString& operator=(LPCSTR text);

    int GetLength() const { return m_nLength; }
    bool IsEmpty() const { return m_nLength == 0; }
    operator LPCSTR() const { return m_pData; }

    int ReverseFind(char ch) const;
    CString Left(int count) const;

    LPSTR GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

private:
    void Assign(LPCSTR text, int length);

    char* m_pData;
    int m_nLength;
    int m_nCapacity;
};
