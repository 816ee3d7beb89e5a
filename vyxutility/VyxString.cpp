// CVyxString: error texts line by line. Names and texts go in as arguments
// of the program's own formats, never as formats themselves.
#include "VyxUtility.h"

// Collects a message in m_strText, one line per call, and returns the object so that calls can be
// chained. The other Detail overloads load or format their arguments and end in Detail(LPCSTR),
// which appends the line and its "\n". CVyxString("A").Detail("File", "x") holds "A", a blank line
// and "File: 'x'".
CVyxString::CVyxString() {}

CVyxString::CVyxString(UINT nID)
{
    Detail(nID);
    // The second line end leaves a blank line between the heading and the details.
    m_strText += "\n";
}

CVyxString::CVyxString(LPCSTR lpszText)
{
    Detail(lpszText);
    m_strText += "\n";
}

CVyxString::CVyxString(const CVyxString& other) : m_strText(other.m_strText) {}

CVyxString& CVyxString::operator=(const CVyxString& other)
{
    m_strText = other.m_strText;
    return *this;
}

CVyxString& CVyxString::Detail(LPCSTR lpszText)
{
    // A null text still adds its line end, so it shows as a blank line.
    m_strText += lpszText ? lpszText : "";
    m_strText += "\n";
    return *this;
}

CVyxString& CVyxString::Detail(UINT nID)
{
    return Detail(VyxLoadString(nID));
}

CVyxString& CVyxString::Detail(LPCSTR lpszName, LPCSTR lpszText)
{
    CString line;
    line.Format("%s: '%s'", lpszName ? lpszName : "", lpszText ? lpszText : "");
    return Detail(line);
}

CVyxString& CVyxString::Detail(LPCSTR lpszName, char c)
{
    CString line;
    line.Format("%s: '%c'", lpszName ? lpszName : "", c);
    return Detail(line);
}

CVyxString& CVyxString::Detail(LPCSTR lpszName, UINT n)
{
    CString line;
    line.Format("%s: %d", lpszName ? lpszName : "", (int)n);
    return Detail(line);
}

CVyxString& CVyxString::Detail(LPCSTR lpszName, int n)
{
    CString line;
    line.Format("%s: %d", lpszName ? lpszName : "", n);
    return Detail(line);
}

CVyxString& CVyxString::Detail(UINT nNameID, LPCSTR lpszText)
{
    // The loaded name is a temporary that lives until this call returns, long enough because the
    // text is copied into m_strText. An ID with no string shows as "?7?: 'x'".
    return Detail(VyxLoadString(nNameID), lpszText);
}

CVyxString& CVyxString::Detail(UINT nNameID, char c)
{
    return Detail(VyxLoadString(nNameID), c);
}

CVyxString& CVyxString::Detail(UINT nNameID, UINT n)
{
    return Detail(VyxLoadString(nNameID), n);
}

CVyxString& CVyxString::Detail(UINT nNameID, int n)
{
    return Detail(VyxLoadString(nNameID), n);
}

CVyxString& CVyxString::Prompt(LPCSTR lpszText)
{
    int length = m_strText.GetLength();
    // Adds a line end only if no blank line closes the text yet: after a Detail one is added,
    // straight after a heading none is.
    if (length < 2 || m_strText.Right(2) != "\n\n")
        m_strText += "\n";
    return Detail(lpszText);
}

CVyxString& CVyxString::Prompt(UINT nID)
{
    return Prompt(VyxLoadString(nID));
}
