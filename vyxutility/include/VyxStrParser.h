// CVyxStrParser: splits texts into fields at one separator character, plain
// or keeping separators between double quotes, with a loose wildcard test
// and the display form of telephone numbers. Positions are 0-based.
#pragma once

class VYXUTILITY_API CVyxStrParser {
public:
    CVyxStrParser();  // line feed
    explicit CVyxStrParser(char chSeparator);
    CVyxStrParser(const CVyxStrParser& other) = default;
    CVyxStrParser& operator=(const CVyxStrParser& other) = default;
    virtual ~CVyxStrParser();

    // The n-th plain field; "" past the last one.
    CString GetSubstring(int n, const CString& strText) const;
    // Number of the first plain field equal to strField, or -1.
    int GetSubstringIndex(const CString& strField, const CString& strText) const;
    // The piece of a wildcard pattern from nStart to the next separator or
    // "?"; answers where the next piece starts.
    int GetSubstring2(int nStart, const CString& strText, CString& strField) const;
    // The separator stands for any run of characters, "?" for one; the
    // pattern is anchored at neither end.
    bool IsStringMatchWildcard(const CString& strText, const CString& strPattern) const;
    // The n-th field counting only separators outside double quotes; an empty
    // answer falls back to the last field, then to the whole text.
    CString GetSubstring3(int n, const CString& strText) const;
    int GetCount(const CString& strText) const;
    int GetCount2(const CString& strText) const;
    bool IsSeparator(int nIndex, const CString& strText) const;
    int GetCountLeft(int nIndex, char ch, const CString& strText) const;
    int GetCountRight(int nIndex, char ch, const CString& strText) const;

    // The string from the resource chain, "" when there is none.
    static CString LoadString(UINT nID);
    // 4960142 -> 496-0142, 2124960142 -> 212-496-0142, 12124960142 ->
    // 1-212-496-0142; other lengths unchanged.
    CString PhoneNumberToString(const CString& strNumber) const;

private:
    char m_chSeparator;
};
