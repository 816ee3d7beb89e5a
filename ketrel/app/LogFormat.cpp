// The log's whitelist formatter; see LogFormat.h.
#include "LogFormat.h"

#include <stdio.h>
#include <string.h>

namespace {

const int kMaxWidth = 255;

// One conversion found at a "%": its parts, or !valid for literal text.
struct Conversion {
    bool valid = false;
    int length = 0;  // characters from the '%' to the conversion letter
    char flags[6] = {};
    int width = -1;
    int precision = -1;
    char modifier = 0;
    char letter = 0;
};

// Reads up to three digits; a longer run makes the number too large.
bool ReadNumber(const char* text, int& pos, int& number)
{
    number = 0;
    int digits = 0;
    while (text[pos] >= '0' && text[pos] <= '9') {
        if (++digits > 3)
            return false;
        number = number * 10 + (text[pos] - '0');
        pos++;
    }
    return number <= kMaxWidth;
}

Conversion Parse(const char* text)
{
    Conversion c;
    int pos = 1;
    int nFlags = 0;
    while (strchr("-+ #0", text[pos]) && text[pos] != '\0') {
        if (nFlags == 5)
            return c;
        c.flags[nFlags++] = text[pos++];
    }
    if (text[pos] >= '0' && text[pos] <= '9' && !ReadNumber(text, pos, c.width))
        return c;
    if (text[pos] == '.') {
        pos++;
        if (!ReadNumber(text, pos, c.precision))
            return c;
    }
    if (text[pos] == 'h' || text[pos] == 'l')
        c.modifier = text[pos++];
    if (text[pos] == '\0' || !strchr("diuxXo", text[pos]))
        return c;
    c.letter = text[pos];
    c.length = pos + 1;
    c.valid = true;
    return c;
}

void AppendConversion(CString& out, const Conversion& c, int value)
{
    char format[32];
    char* f = format;
    *f++ = '%';
    for (const char* flag = c.flags; *flag; flag++)
        *f++ = *flag;
    if (c.width >= 0)
        f += sprintf(f, "%d", c.width);
    if (c.precision >= 0)
        f += sprintf(f, ".%d", c.precision);
    *f++ = c.letter;
    *f = '\0';

    bool isSigned = c.letter == 'd' || c.letter == 'i';
    unsigned int bits = static_cast<unsigned int>(value);
    if (c.modifier == 'h')
        bits = isSigned ? static_cast<unsigned int>(static_cast<int>(static_cast<short>(value)))
                        : static_cast<unsigned short>(value);
    // Width and precision are at most 255, so 300 bytes always suffice.
    char piece[300];
    snprintf(piece, sizeof piece, format, bits);
    out += piece;
}

}  // namespace

CString FormatLogText(LPCSTR lpszText, int nValue1, int nValue2, int nValue3)
{
    if (!lpszText)
        return CString();
    CString clean(lpszText);
    int length = clean.GetLength();
    // A "%%" is one written percent sign: the "s" or the end after it is
    // text, so outside text escaped by LogLiteral comes through unchanged.
    for (int i = 0; i < length; i++) {
        if (clean[i] != '%')
            continue;
        if (i + 1 < length && clean[i + 1] == '%')
            i++;
        else if (i + 1 == length || clean[i + 1] == 's' || clean[i + 1] == 'c')
            clean.SetAt(i, ' ');
    }

    const int values[3] = {nValue1, nValue2, nValue3};
    int used = 0;
    CString out;
    const char* text = clean;
    int runStart = 0;
    int i = 0;
    while (text[i] != '\0') {
        if (text[i] != '%') {
            i++;
            continue;
        }
        out += CString(text + runStart, i - runStart);
        if (text[i + 1] == '%') {
            out += '%';
            i += 2;
        } else {
            Conversion c = Parse(text + i);
            if (c.valid && used < 3) {
                AppendConversion(out, c, values[used++]);
                i += c.length;
            } else {
                out += '%';
                i++;
            }
        }
        runStart = i;
    }
    out += CString(text + runStart, i - runStart);
    return out;
}

CString LogLiteral(LPCSTR lpszText)
{
    CString text(lpszText ? lpszText : "");
    text.Replace("%", "%%");
    return text;
}
