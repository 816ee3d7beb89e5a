// The Outbox tab; see PPSmsOutbox.h.
#include "PPSmsOutbox.h"

#include "DlgSMSOut.h"
#include "SMSBox.h"
#include "app/AppData.h"
#include "resource.h"

CPPSmsOutbox::CPPSmsOutbox() : CSmsListPage(IDD_SMS_OUTBOX_PAGE, IDS_SMS_COL_TO) {}

CSMSBox* CPPSmsOutbox::Store() const
{
    return g_pAppData ? g_pAppData->m_pOutbox : NULL;
}

CString CPPSmsOutbox::AddressOf(const CSMSMessage& message) const
{
    return CDlgSMSOut::GetRecipientText(message);
}
