// The User Profile dialog without its window: the vehicle modem's fallback
// connection set-up (set-up 4) as four texts, read from and written to the
// modem's 184-byte connection set-up block. Each text is taken within its
// field and written with room for its zero, so none reaches the next field.
#pragma once

#include <afx.h>

#include "VyxCdma1x.h"

static_assert(sizeof(VYX_STRUCT_ZjVestaCnxSetup) == 184, "the connection set-up block is 184 bytes");

class CUserProfileForm {
public:
    enum { kSetup = 4 };
    // The dialog's edit limits; each text with its zero fits its field.
    enum { kMaxName = 30, kMaxUser = 32, kMaxPassword = 31, kMaxDialString = 33 };
    enum Result { Saved, NoName, WriteFailed };

    // Reads set-up 4; FALSE leaves the texts empty.
    BOOL Load(DWORD dwTimeout);
    // Refuses an empty profile name; otherwise writes a fresh block.
    Result Store(DWORD dwTimeout);

    // The block Store writes: zeros, then size, set-up 4, flags 1 and 0, and
    // the texts cut to their limits.
    void BuildBlock(VYX_STRUCT_ZjVestaCnxSetup* pBlock) const;
    // A field's text up to its zero or the field's end.
    static CString FieldText(const char* pField, size_t nSize);

    CString m_strName;
    CString m_strUser;
    CString m_strPassword;
    CString m_strDialString;
};
