// CVyxString: an error text built line by line, each builder answering the
// object so that calls chain: CVyxString(IDS_X).Detail("Key", key).Prompt(...).
#pragma once

class VYXUTILITY_API CVyxString {
public:
    CVyxString();
    // The text or string, then an empty line.
    explicit CVyxString(UINT nID);
    explicit CVyxString(LPCSTR lpszText);
    CVyxString(const CVyxString& other);
    CVyxString& operator=(const CVyxString& other);

    // One line each: the text, or "<name>: '<text>'", "<name>: '<c>'",
    // "<name>: <number>"; names and texts also as string ids.
    CVyxString& Detail(LPCSTR lpszText);
    CVyxString& Detail(UINT nID);
    CVyxString& Detail(LPCSTR lpszName, LPCSTR lpszText);
    CVyxString& Detail(LPCSTR lpszName, char c);
    CVyxString& Detail(LPCSTR lpszName, UINT n);
    CVyxString& Detail(LPCSTR lpszName, int n);
    CVyxString& Detail(UINT nNameID, LPCSTR lpszText);
    CVyxString& Detail(UINT nNameID, char c);
    CVyxString& Detail(UINT nNameID, UINT n);
    CVyxString& Detail(UINT nNameID, int n);
    // The prompt after an empty line.
    CVyxString& Prompt(LPCSTR lpszText);
    CVyxString& Prompt(UINT nID);

    operator LPCSTR() const { return m_strText; }
    const CString& GetText() const { return m_strText; }

private:
    CString m_strText;
};
