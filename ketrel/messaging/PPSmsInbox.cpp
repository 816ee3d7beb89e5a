// The Inbox tab; see PPSmsInbox.h.
#include "PPSmsInbox.h"

#include "SMSBox.h"
#include "app/AppData.h"
#include "resource.h"

CPPSmsInbox::CPPSmsInbox() : CSmsListPage(IDD_SMS_INBOX_PAGE, IDS_SMS_COL_FROM) {}

CSMSBox* CPPSmsInbox::Store() const
{
    return g_pAppData ? g_pAppData->m_pInbox : NULL;
}

CString CPPSmsInbox::AddressOf(const CSMSMessage& message) const
{
    return message.m_strFrom;
}
