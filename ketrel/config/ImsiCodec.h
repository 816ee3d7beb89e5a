// The air interface's coding of IMSI digits, which the modem keeps for the
// MCC, IMSI_11_12 and IMSI_S: each digit coded 1..10 (0 as 10), a group of
// three as 100*c1 + 10*c2 + c3 - 111, a group of two as 10*c1 + c2 - 11.
#pragma once

#include <afx.h>

// Code of the first three digits of the text, or of two when it holds two;
// anything that is not a digit counts as 0.
WORD EncodeImsiDigits(LPCSTR lpszDigits);
// The decimal number a code of nDigits (3 or 2) digits stands for.
int DecodeImsiDigits(UINT nCode, int nDigits);
// IMSI_S of exactly ten digits: S2 the first three, S1 the next three, the
// seventh digit and the last three. Anything else gives 0 and 0.
void DigitsToMin(LPCSTR lpszDigits, DWORD* pMin1, WORD* pMin2);
CString MinToDigits(DWORD dwMin1, WORD wMin2);
