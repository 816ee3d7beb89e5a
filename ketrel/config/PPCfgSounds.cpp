/*
 * Ties the sounds model to the table page, which does the work.
 */
#include "PPCfgSounds.h"

IMPLEMENT_DYNCREATE(CPPCfgSounds, CPropertyPage)

CPPCfgSounds::CPPCfgSounds() : CCfgTablePage(IDD, m_data, IDC_SND_EARPIECE)
{
}
