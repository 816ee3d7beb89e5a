// libFuzzer target of the bootstrap SMS decoder. The input is a run of
// segments, each one length octet and then that many payload bytes, given
// to one decoder in turn as an SMS store would; each completed message is
// decoded into a buffer whose guard bytes must stay untouched.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "PsaSms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CPsaSms* sms = new CPsaSms;
    sms->ClearSettings();
    size_t pos = 0;
    while (pos < size) {
        size_t length = data[pos++];
        if (length > size - pos)
            length = size - pos;
        // The payload in a buffer of its own size, so that a read past it
        // is caught.
        uint8_t* payload = (uint8_t*)malloc(length ? length : 1);
        memcpy(payload, data + pos, length);
        int result = sms->PSA_SMS_Build(length ? payload : nullptr, (uint32_t)length);
        free(payload);
        pos += length;
        if (result == CPsaSms::VYX_PSA_SMS_DONE) {
            char out[CPsaSms::kTriggerBufferSize + 16];
            memset(out, 0x5A, sizeof out);
            if (sms->PSA_SMS_GetTrigger(out, CPsaSms::kTriggerBufferSize)) {
                size_t used = strlen(out) + 1;
                if (used > 128)
                    abort();
                for (size_t i = used; i < sizeof out; ++i)
                    if (out[i] != 0x5A)
                        abort();
            }
            sms->ClearSettings();
        }
    }
    return 0;
}
