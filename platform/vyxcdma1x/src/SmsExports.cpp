// The SMS records hold a pointer, so their size differs between 32-bit and
// 64-bit Windows. The modem always sees the 32-bit layout: everything before
// the pointer is copied as it is, the pointed-to data travels beside it.
#include <cstddef>
#include <cstring>

#include "LibraryCall.h"
#include "VyxCdma1x.h"
#include "WireFormat.h"

namespace {

const size_t kRetrieveCanonical = 244;
const size_t kStoreCanonical = 232;
const size_t kUserDataMax = 240;
const size_t kRetrievePointerAt = 232;
const size_t kStorePointerAt = 224;

static_assert(offsetof(VYX_STRUCT_SMS_RetrieveSms, pUserData) == kRetrievePointerAt, "layout");
static_assert(offsetof(VYX_STRUCT_SMS_RetrieveSms, dwMessageId) == 224, "layout");
static_assert(offsetof(VYX_STRUCT_SMS_RetrieveSms, dwEncoding) == 196, "layout");
static_assert(offsetof(VYX_STRUCT_SMS_RetrieveSms, szCallback) == 141, "layout");
static_assert(offsetof(VYX_STRUCT_SMS_StoreSms, pText) == kStorePointerAt, "layout");
static_assert(offsetof(VYX_STRUCT_SMS_StoreSms, dwEncoding) == 196, "layout");
static_assert(offsetof(VYX_STRUCT_SMS_StoreSms, callback) == 141, "layout");
static_assert(sizeof(void*) != 4 || sizeof(VYX_STRUCT_SMS_RetrieveSms) == kRetrieveCanonical, "layout");
static_assert(sizeof(void*) != 4 || sizeof(VYX_STRUCT_SMS_StoreSms) == kStoreCanonical, "layout");

}  // namespace

extern "C" {

VYX_RCODE WINAPI VyxGetSMSMessageStatus(VYX_STRUCT_SMS_Status* status, DWORD timeout)
{
    return CallModem("VyxGetSMSMessageStatus", timeout, {InOut(status, sizeof *status)});
}

// The user data goes to the caller's 240-byte buffer whatever the length
// field says on the way in: the program reuses the record, and that field
// then holds the previous message's length.
VYX_RCODE WINAPI VyxRetrieveSMSMessage(VYX_STRUCT_SMS_RetrieveSms* message, DWORD timeout)
{
    if (!message || message->dwSize != sizeof *message)
        return VYX_RC_BAD_ARGUMENT;
    BYTE record[kRetrieveCanonical];
    char data[kUserDataMax];
    DWORD length = 0;
    VYX_RCODE rc = CallModem("VyxRetrieveSMSMessage", timeout,
                             {OutRecord(record, sizeof record), OutBytes(data, sizeof data, &length)});
    if (rc != VYX_RC_OK)
        return rc;
    // The size word stays the caller's; everything up to the pointer is the modem's.
    memcpy(reinterpret_cast<BYTE*>(message) + 4, record + 4, kRetrievePointerAt - 4);
    if (message->pUserData)
        memcpy(message->pUserData, data, length);
    message->dwUserDataLength = message->pUserData ? length : 0;
    return VYX_RC_OK;
}

// The size word is not checked: the program leaves it unset.
VYX_RCODE WINAPI VyxStoreSMSMessage(VYX_STRUCT_SMS_StoreSms* message, DWORD timeout)
{
    if (!message)
        return VYX_RC_BAD_ARGUMENT;
    BYTE record[kStoreCanonical] = {};
    memcpy(record, message, kStorePointerAt);
    size_t length = message->dwTextLength < kUserDataMax ? message->dwTextLength : kUserDataMax;
    if (!message->pText && length)
        return VYX_RC_BAD_ARGUMENT;
    vyxwire::PutLE32(record + kStorePointerAt + 4, (uint32_t)length);
    // The text is copied out now: the record lives on the caller's stack.
    return CallModem("VyxStoreSMSMessage", timeout,
                     {InRecord(record, sizeof record), InRecord(message->pText, length)});
}

VYX_RCODE WINAPI VyxSendSMS(DWORD timeout)
{
    return CallModem("VyxSendSMS", timeout, {});
}

}  // extern "C"
