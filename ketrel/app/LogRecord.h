// One log line or one modem debug notice on its way to the Modem Debug
// window's ring. Its first 100 bytes follow the modem library's notice
// record, so the positions of the fields are fixed, whatever the compiler.
#pragma once

#include <windows.h>

#include <stddef.h>

struct LogRecord {
    BYTE abHeader0[20];
    LONG nLevel;         // 20: a log level, 0 "LOW" to 4 "FATAL"
    BYTE abHeader1[16];
    LONG nLine;          // 40: the source line
    BYTE abHeader2[44];
    LONG nValue1;        // 88: the integers formatted into the text
    LONG nValue2;        // 92
    LONG nValue3;        // 96
    char szText[256];    // 100: at most 255 characters
    BYTE bUnused;
    char szFile[32];     // 357: at most 31 characters
    BYTE abPadding[3];
};

// The part of a record that a modem notice supplies unchanged.
const size_t kCaptureHeaderSize = 100;
// Where the modem's own notice (notification 49) keeps its texts.
const size_t kNoticeFileOffset = 24;
const size_t kNoticeTextOffset = 44;

static_assert(offsetof(LogRecord, nLevel) == 20, "level at byte 20");
static_assert(offsetof(LogRecord, nLine) == 40, "line at byte 40");
static_assert(offsetof(LogRecord, nValue1) == 88, "values from byte 88");
static_assert(offsetof(LogRecord, szText) == kCaptureHeaderSize, "text at byte 100");
static_assert(offsetof(LogRecord, szFile) == 357, "file at byte 357");
static_assert(sizeof(LogRecord) == 392, "a capture record is 392 bytes");
