// Just enough of <windows.h> to build the class library's archive reader on
// Linux for fuzzing: the types with their Windows widths (LONG and DWORD
// keep four bytes where it matters through the archive's own conversions),
// error codes, and single-threaded stand-ins for the few calls it makes.
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#define WINAPI
#define PASCAL
#define __stdcall
#define __cdecl
#define __MINGW_PRINTF_FORMAT printf
#define TRUE 1
#define FALSE 0
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFF

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned long DWORD;  // distinct from UINT, as on Windows
typedef long LONG;            // distinct from int, as on Windows
typedef int INT32;
typedef unsigned int UINT32;
typedef unsigned int UINT;
typedef UINT* PUINT;
typedef LONG* LPLONG;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef wchar_t WCHAR;
typedef const wchar_t* LPCWSTR;
typedef void* HANDLE;
typedef void* HINSTANCE;
typedef void* HMODULE;
typedef int64_t __time64_t;

typedef struct {
    WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
} SYSTEMTIME;
typedef struct {
    DWORD dwLowDateTime, dwHighDateTime;
} FILETIME;
typedef struct {
    int unused;
} CRITICAL_SECTION;

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define IS_INTRESOURCE(p) (((ULONG_PTR)(p) >> 16) == 0)
#define LOWORD(l) ((WORD)((ULONG_PTR)(l) & 0xFFFF))
#define CP_ACP 0

#define NO_ERROR 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_INVALID_DRIVE 15
#define ERROR_CURRENT_DIRECTORY 16
#define ERROR_WRITE_PROTECT 19
#define ERROR_CRC 23
#define ERROR_SEEK 25
#define ERROR_WRITE_FAULT 29
#define ERROR_READ_FAULT 30
#define ERROR_GEN_FAILURE 31
#define ERROR_SHARING_VIOLATION 32
#define ERROR_LOCK_VIOLATION 33
#define ERROR_HANDLE_EOF 38
#define ERROR_HANDLE_DISK_FULL 39
#define ERROR_BAD_NETPATH 53
#define ERROR_FILE_EXISTS 80
#define ERROR_CANNOT_MAKE 82
#define ERROR_DISK_FULL 112
#define ERROR_INVALID_NAME 123
#define ERROR_NEGATIVE_SEEK 131
#define ERROR_BAD_PATHNAME 161
#define ERROR_ALREADY_EXISTS 183

inline void InitializeCriticalSection(CRITICAL_SECTION*) {}
inline void DeleteCriticalSection(CRITICAL_SECTION*) {}
inline void EnterCriticalSection(CRITICAL_SECTION*) {}
inline void LeaveCriticalSection(CRITICAL_SECTION*) {}

inline LPSTR lstrcpynA(LPSTR dest, LPCSTR src, int max)
{
    if (max <= 0)
        return dest;
    strncpy(dest, src, (size_t)max - 1);
    dest[max - 1] = 0;
    return dest;
}

// Wide text is not part of any archive; converting it gives nothing here.
inline int WideCharToMultiByte(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, BOOL*)
{
    return 0;
}

#define _stricmp strcasecmp
#define _stricoll strcasecmp
