/*
 * Gives the table page its template, model and a control id.
 */
#include "PPCfgData.h"

IMPLEMENT_DYNCREATE(CPPCfgData, CPropertyPage)

CPPCfgData::CPPCfgData() : CCfgTablePage(IDD, m_data, IDC_DATA_DNS1_1)
{
}
