// Fills the three integers of a log record into its text. Texts reach the
// log from the registry, the modem and the network, so the text is never
// handed to printf: only integer conversions and "%%" are expanded, and
// every other "%" sequence is written as it stands.
#pragma once

#include <afx.h>

// Blanks the "%" of every "%s" and "%c" and a "%" that ends the text, as
// the log has always done, then expands the integer conversions (d, i, u,
// x, X, o with flags, width and precision up to 255, an optional h or l)
// in order with nValue1 to nValue3; a fourth one is written literally.
CString FormatLogText(LPCSTR lpszText, int nValue1, int nValue2, int nValue3);

// Outside text (a caller's number or name) as a record's text: each of its
// "%" is written as it stands.
CString LogLiteral(LPCSTR lpszText);
