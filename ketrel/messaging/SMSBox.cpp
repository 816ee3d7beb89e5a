// An SMS store and its file. Until the message records join it, the store
// is always empty: its file holds the version 103 and an empty array.
#include "SMSBox.h"

#include <string.h>

#include "app/AppData.h"

static const DWORD kCurrentVersion = 103;

CSMSBox::CSMSBox(LPCSTR lpszFileName) : m_bDirty(FALSE), m_dwFileVersion(0), m_file(lpszFileName) {}

CSMSBox::~CSMSBox()
{
    RemoveAll();
}

void CSMSBox::RemoveAll()
{
    for (INT_PTR i = 0; i < m_messages.GetSize(); i++)
        delete m_messages[i];
    m_messages.RemoveAll();
    m_bDirty = TRUE;
}

BOOL CSMSBox::Load()
{
    RemoveAll();
    m_dwFileVersion = 0;
    std::string data;
    if (!m_file.Load(data))
        return FALSE;
    if (data.empty())
        return TRUE;
    // A DWORD version, then the message array's WORD count.
    if (data.size() != 6 || data[4] != 0 || data[5] != 0) {
        m_file.MarkUnreadable();
        return FALSE;
    }
    memcpy(&m_dwFileVersion, data.data(), sizeof m_dwFileVersion);
    if (g_pAppData)
        g_pAppData->m_nSmsFileVersion = m_dwFileVersion;
    m_bDirty = m_dwFileVersion != kCurrentVersion;
    return TRUE;
}

BOOL CSMSBox::Save()
{
    m_dwFileVersion = kCurrentVersion;
    std::string data(reinterpret_cast<const char*>(&kCurrentVersion), sizeof kCurrentVersion);
    data.append(2, '\0');
    if (!m_file.Save(data))
        return FALSE;
    m_bDirty = FALSE;
    return TRUE;
}
