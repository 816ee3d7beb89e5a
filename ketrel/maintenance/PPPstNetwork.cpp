/*
 * Ties the Network page to the model: its list rows point at the model's records, a read refreshes
 * their texts, and a show copies them into the cells.
 */
#include "PPPstNetwork.h"

#include "ProtoStatsFormat.h"
#include "app/AppData.h"

BOOL CPPPstNetwork::OnInitDialog()
{
    CPPPstPage::OnInitDialog();
    if (CreateStatList(m_list, IDC_PST_LIST_PLACE, IDC_PST_LIST))
        FillStatList(m_list, protostats::kNetwork);
    return TRUE;
}

CString CPPPstNetwork::ToDegMinSec(LONG nQuarterSeconds)
{
    return protostats::ToDegMinSec(nQuarterSeconds);
}

void CPPPstNetwork::ReadStats()
{
    if (m_bReading)
        return;
    m_bReading = true;
    protostats::ReadNetwork(protostats::CurrentConnValues(), Stop(), Timeout());
    m_bReading = false;
}

void CPPPstNetwork::ShowStats()
{
    if (m_list.GetSafeHwnd())
        ShowStatList(m_list);
}

void CPPPstNetwork::ResetFlashCounters()
{
    // Without the application data nothing is cleared, yet the read below still runs.
    if (CAppData* pAppData = g_pAppData) {
        for (WORD& count : pAppData->m_prefs.m_flashBurnCount)
            count = 0;
        pAppData->m_prefs.SaveStats();
    }
    ReadStats();
}
