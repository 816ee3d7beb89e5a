// One phone-book contact: its link to an Outlook contact item, fifteen text
// fields and where it stands with the last synchronisation with Outlook.
#pragma once

#include <afx.h>

class CContactStruct : public CObject {
    DECLARE_SERIAL(CContactStruct)
public:
    enum SyncState { SYNC_CLEAN = 0, SYNC_NEW = 1, SYNC_MODIFIED = 2, SYNC_DELETED = 3 };
    enum {
        kFirstName = 0,
        kLastName = 1,
        kFirstPhone = 2,
        kLastPhone = 9,
        kFirstEmail = 10,
        kLastEmail = 12,
        kFieldCount = 15,
    };

    CContactStruct();

    void Serialize(CArchive& ar) override;
    BOOL IsLinked() const { return !m_entryId.IsEmpty(); }
    int GetSyncState() const { return m_syncState; }
    void SetSyncState(int nState) { m_syncState = nState; }

    LONG m_id;
    CString m_entryId;
    CString m_fields[kFieldCount];
    LONG m_reserved;
    LONG m_syncState;
};
