// The Inbox tab of the SMS window: received messages.
#pragma once

#include "SmsListPage.h"

class CPPSmsInbox : public CSmsListPage {
public:
    CPPSmsInbox();
    // TRUE while the page may not be left or closed.
    BOOL IsBusy() const { return FALSE; }

protected:
    CSMSBox* Store() const override;
    CString AddressOf(const CSMSMessage& message) const override;
};
