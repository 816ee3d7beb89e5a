// The vehicle modem's service functions. The firmware image is read here,
// on the PC, as the real library reads it: the modem learns its header and
// size. Loopback answers land in the caller's buffer only when they fit.
#include <windows.h>

#include <string.h>

#include "LibraryCall.h"
#include "VyxCdma1x.h"

// These exports turn their C arguments into a list of input and output descriptors and pass it,
// with the function's name, to CallModem, or to CallModemUntimed where the caller gives no
// time-out. Most do nothing more and return the result as it comes. The firmware download first
// reads the image's header, and the two loopback calls check their pointers, then narrow the
// answers into the caller's smaller variables.
static_assert(sizeof(VYX_GPS_TEXT) == 136, "size word and a 132-byte text");

namespace {

const DWORD kHeaderSize = 400;
const size_t kLoopBack2Size = 1996;
const size_t kLoopBackSize = 2100;

}  // namespace

extern "C" {

VYX_RCODE WINAPI VyxZjFwDownload(const char* imagePath)
{
    return Guarded([&] {
        // The header needs no clearing: it is sent only when all 400 bytes were read. A 399-byte
        // file goes out as an empty header with size 399, a missing one as an empty header with
        // size 0.
        BYTE header[kHeaderSize];
        DWORD got = 0;
        DWORD size = 0;
        HANDLE file = imagePath ? ::CreateFileA(imagePath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, NULL)
                                : INVALID_HANDLE_VALUE;
        if (file != INVALID_HANDLE_VALUE) {
            size = ::GetFileSize(file, NULL);
            if (size == INVALID_FILE_SIZE || !::ReadFile(file, header, kHeaderSize, &got, NULL))
                got = 0;
            ::CloseHandle(file);
        }
        // A file that cannot be read reaches the modem as no header, which
        // it reports as status 1.
        return CallModemUntimed("VyxZjFwDownload", {InRecord(header, got == kHeaderSize ? got : 0), In(size)});
    });
}

VYX_RCODE WINAPI VyxSetEFile(const char* name, const BYTE* data, DWORD size, DWORD timeout)
{
    return CallModem("VyxSetEFile", timeout, {InText(name), InRecord(data, size), In(size)});
}

VYX_RCODE WINAPI VyxAsyncDebugCommand(const char* command, DWORD toZj)
{
    return CallModemUntimed("VyxAsyncDebugCommand", {InText(command), In(toZj)});
}

VYX_RCODE WINAPI VyxLoopBack2(const char* send, char* receive, WORD* length, BYTE* flag, DWORD toZj, DWORD timeout)
{
    if (!send || !receive || !length || !flag)
        return VYX_RC_BAD_ARGUMENT;
    DWORD answered = 0, answerLength = 0, who = 0;
    // The incoming length bounds the scan, so the text needs no terminator within it. With "abc"
    // and a length of 10, three bytes travel while the length argument still says 10.
    size_t sendLength = *length;
    VYX_RCODE rc = CallModem("VyxLoopBack2", timeout,
                             {InRecord(send, strnlen(send, sendLength)), In(*length), In(toZj),
                              OutBytes(receive, kLoopBack2Size, &answered), Out(&answerLength), Out(&who)});
    // The answers land in DWORD locals because the caller's variables are only a WORD and a BYTE.
    // They are copied on success alone, so a failed call leaves both as they were.
    if (rc == VYX_RC_OK) {
        *length = (WORD)answerLength;
        *flag = (BYTE)who;
    }
    return rc;
}

VYX_RCODE WINAPI VyxLoopBack(const char* send, char* receive, WORD* length, BYTE* flag, DWORD timeout)
{
    if (!send || !receive || !length || !flag)
        return VYX_RC_BAD_ARGUMENT;
    DWORD answered = 0, answerLength = 0, who = 0;
    // Unlike VyxLoopBack2, the incoming length is not read here: the text ends at its terminator
    // or after 2099 bytes. The length pointer serves only for the answer.
    VYX_RCODE rc = CallModem("VyxLoopBack", timeout,
                             {InRecord(send, strnlen(send, kLoopBackSize - 1)),
                              OutBytes(receive, kLoopBackSize, &answered), Out(&answerLength), Out(&who)});
    if (rc == VYX_RC_OK) {
        *length = (WORD)answerLength;
        *flag = (BYTE)who;
    }
    return rc;
}

VYX_RCODE WINAPI VyxGetCumulativeByteCounter(DWORD* tx, DWORD* rx, DWORD timeout)
{
    return CallModem("VyxGetCumulativeByteCounter", timeout, {Out(tx), Out(rx)});
}

VYX_RCODE WINAPI VyxResetCumulativeByteCounter(DWORD timeout)
{
    return CallModem("VyxResetCumulativeByteCounter", timeout, {});
}

VYX_RCODE WINAPI VyxSetGPSCommand(VYX_GPS_TEXT command, DWORD timeout)
{
    // The record was passed by value, so its address is that of this function's own copy, valid
    // until CallModem returns.
    return CallModem("VyxSetGPSCommand", timeout, {InRecord(&command, sizeof command)});
}

VYX_RCODE WINAPI VyxSetGpsReset(DWORD timeout)
{
    return CallModem("VyxSetGpsReset", timeout, {});
}

VYX_RCODE WINAPI VyxGetExternalDigitalIOConfig(ExtDigitalConfig* config, DWORD timeout)
{
    // sizeof does not evaluate its operand, so a null config is not dereferenced here.
    return CallModem("VyxGetExternalDigitalIOConfig", timeout, {InOut(config, sizeof *config)});
}

VYX_RCODE WINAPI VyxSetExternalDigitalIOConfig(ExtDigitalConfig config, DWORD timeout)
{
    return CallModem("VyxSetExternalDigitalIOConfig", timeout, {InRecord(&config, sizeof config)});
}

VYX_RCODE WINAPI VyxGetExternalAnalogIOConfig(ExtAnalogConfig* config, DWORD timeout)
{
    return CallModem("VyxGetExternalAnalogIOConfig", timeout, {InOut(config, sizeof *config)});
}

VYX_RCODE WINAPI VyxSetExternalAnalogIOConfig(ExtAnalogConfig config, DWORD timeout)
{
    return CallModem("VyxSetExternalAnalogIOConfig", timeout, {InRecord(&config, sizeof config)});
}

}  // extern "C"
