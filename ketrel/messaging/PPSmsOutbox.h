// The Outbox tab of the SMS window: sent and saved messages.
#pragma once

#include "SmsListPage.h"

class CPPSmsOutbox : public CSmsListPage {
public:
    CPPSmsOutbox();

protected:
    CSMSBox* Store() const override;
    CString AddressOf(const CSMSMessage& message) const override;
};
