// The Display page's decisions; see PrefScreenModel.h.
#include "PrefScreenModel.h"

// Ties each check box to its changed bit, control id and preference member, and Fill and Save both
// walk this table by index. m_bTicked runs parallel to it, so reordering entries also changes
// which box each tick belongs to.
const CPrefScreenModel::Box CPrefScreenModel::kBoxes[9] = {
    {0x10, 1144, &UserPrefs::m_nDocking},       {0x02, 1145, &UserPrefs::m_nExitWarning},
    {0x08, 1143, &UserPrefs::m_nAlwaysOnTop},   {0x80, 1048, &UserPrefs::m_nWarnNetLost},
    {0x20, 1258, &UserPrefs::m_nWarn1xRttUse},  {0x40, 1408, &UserPrefs::m_nWarnQncUse},
    {0x100, 1268, &UserPrefs::m_nCallGuard},    {0x04, 1374, &UserPrefs::m_nSkin},
    {0x200, 1259, &UserPrefs::m_nWarnVoiceUse},
};

void CPrefScreenModel::Fill(const UserPrefs& prefs, BOOL, DWORD)
{
    for (int i = 0; i < 9; ++i)
        m_bTicked[i] = prefs.*kBoxes[i].pValue != 0;
}

BOOL CPrefScreenModel::Save(UserPrefs& prefs, PrefApplyContext&)
{
    // Unmarked boxes leave their preference alone: a mask of 0x12 writes only m_nDocking and
    // m_nExitWarning.
    for (int i = 0; i < 9; ++i)
        if (IsMarked(kBoxes[i].dwBit))
            prefs.*kBoxes[i].pValue = m_bTicked[i] ? 1 : 0;
    m_dwChanged = 0;
    return TRUE;
}
