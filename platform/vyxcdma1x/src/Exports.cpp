// The library's functions, each one line: its name and its arguments in the
// order the program passes them, marked as going to the modem or coming back.
// The modem's answers are written exactly at the widths given here.
#include "DebugFile.h"
#include "LibraryCall.h"
#include "VyxCdma1x.h"

// Turns each exported C function into a named request to the modem and hands back a return code.
// The arguments are listed through small markers: In and its text and record forms for what goes
// out, Out and its forms for caller memory to be filled, InOut for both directions. List order,
// marker and pointer type together form the contract with the modem side, so they cannot be
// changed here alone. Functions with a timeout parameter go through CallModem, the rest through
// CallModemUntimed. The debug file and debug port functions also act locally, on CDebugFile, after
// the modem has been told.
static_assert(sizeof(VYX_SIDNID_TABLE) == 80, "20 pairs of 16-bit SID and NID");
// 4 + 6 * 2 = 16, so there is no padding. VyxPstSetDsMipEnableProf takes this record by value,
// which makes its size part of the calling convention as well as of the message.
static_assert(sizeof(VYX_STRUCT_MipEnabled) == 16, "size and six 16-bit flags");
// 4 + 4 + 4 * 20 = 88. VyxGetTechFinger passes sizeof as the record length, so a changed field or
// packing would alter what is exchanged; this stops the build instead.
static_assert(sizeof(VYX_STRUCT_TechFinger) == 88, "size, count and four 20-byte fingers");
// 4 + 4 + 6 * 12 = 80, the length VyxGetTechActiveSet passes for the whole record, however many
// members the count names.
static_assert(sizeof(VYX_STRUCT_TechActiveSet) == 80, "size, count and six 12-byte members");

extern "C" {

// Session, notifications and modem state

VYX_RCODE WINAPI VyxNotify(DWORD id, DWORD timeout)
{
    // No handle comes back, so the id is all a caller has to name the same notification again in
    // VyxStopNotify.
    return CallModem("VyxNotify", timeout, {In(id)});
}

VYX_RCODE WINAPI VyxStopNotify(DWORD id, DWORD timeout)
{
    return CallModem("VyxStopNotify", timeout, {In(id)});
}

// Takes the group by pointer but marks it InRecord, so the caller's block is input here and no
// answer is placed in it. sizeof *group is worked out from the type at compile time and does not
// read through the pointer.
VYX_RCODE WINAPI VyxEnableZjNotif(VYX_ZJ_NOTIFY_GROUP* group, DWORD timeout)
{
    return CallModem("VyxEnableZjNotif", timeout, {InRecord(group, sizeof *group)});
}

// The empty list means that nothing but the name and timeout is passed and no output is expected,
// so the return code is the whole answer. Unlike VyxStopNotify it has no id to narrow it.
VYX_RCODE WINAPI VyxStopAllZjNotif(DWORD timeout)
{
    return CallModem("VyxStopAllZjNotif", timeout, {});
}

// There is no output argument: the caller has to read readiness from the return code itself.
VYX_RCODE WINAPI VyxIsModemReady(DWORD timeout)
{
    return CallModem("VyxIsModemReady", timeout, {});
}

// The signature has no timeout to pass on, hence CallModemUntimed. Adding a parameter would break
// programs already built against this export.
VYX_RCODE WINAPI VyxResetModem(void)
{
    return CallModemUntimed("VyxResetModem", {});
}

// The mode comes back in a DWORD, the same width VyxSwitchMode takes by value, so a value read
// here can be sent back unchanged.
VYX_RCODE WINAPI VyxGetSwitchMode(DWORD* mode)
{
    return CallModemUntimed("VyxGetSwitchMode", {Out(mode)});
}

VYX_RCODE WINAPI VyxSwitchMode(DWORD mode)
{
    return CallModemUntimed("VyxSwitchMode", {In(mode)});
}

VYX_RCODE WINAPI VyxSetNdisPowerCtrlStatus(DWORD status, DWORD timeout)
{
    return CallModem("VyxSetNdisPowerCtrlStatus", timeout, {In(status)});
}

VYX_RCODE WINAPI VyxGetServiceIndication(DWORD* indication, DWORD timeout)
{
    return CallModem("VyxGetServiceIndication", timeout, {Out(indication)});
}

VYX_RCODE WINAPI VyxGetRoamingStatus(DWORD* status, DWORD timeout)
{
    return CallModem("VyxGetRoamingStatus", timeout, {Out(status)});
}

// A WORD, while the two calls above fill DWORDs. The pointer type picks the width of the answer,
// so turning this into DWORD* would store four bytes where an existing caller may have room for
// two.
VYX_RCODE WINAPI VyxGetTechPowersaveMode(WORD* mode, DWORD timeout)
{
    return CallModem("VyxGetTechPowersaveMode", timeout, {Out(mode)});
}

VYX_RCODE WINAPI VyxGetHeadsetState(WORD* state, DWORD timeout)
{
    return CallModem("VyxGetHeadsetState", timeout, {Out(state)});
}

VYX_RCODE WINAPI VyxGetV42BISEnableStatus(WORD* on, DWORD timeout)
{
    return CallModem("VyxGetV42BISEnableStatus", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxGetCallPrivacy(WORD* on, DWORD timeout)
{
    return CallModem("VyxGetCallPrivacy", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxGetE911Mode(WORD* on, DWORD timeout)
{
    return CallModem("VyxGetE911Mode", timeout, {Out(on)});
}

// The flag is sent as the caller gives it; nothing reduces it to 0 or 1. The same holds for the
// other on/off setters here.
VYX_RCODE WINAPI VyxSetE911Mode(WORD on, DWORD timeout)
{
    return CallModem("VyxSetE911Mode", timeout, {In(on)});
}

VYX_RCODE WINAPI VyxGetActivationStatus(WORD* status, DWORD timeout)
{
    return CallModem("VyxGetActivationStatus", timeout, {Out(status)});
}

VYX_RCODE WINAPI VyxGetNamValidStatus(WORD* value, DWORD timeout)
{
    return CallModem("VyxGetNamValidStatus", timeout, {Out(value)});
}

VYX_RCODE WINAPI VyxGetLockStatus(WORD* state, DWORD timeout)
{
    return CallModem("VyxGetLockStatus", timeout, {Out(state)});
}

// Seven separate WORDs, with the day before the day of the week. Win32's SYSTEMTIME has those two
// the other way round and ends with milliseconds, so its fields cannot be passed in their struct
// order.
VYX_RCODE WINAPI VyxGetSystemTime(WORD* year, WORD* month, WORD* day, WORD* dayOfWeek, WORD* hour,
                                  WORD* minute, WORD* second, DWORD timeout)
{
    return CallModem("VyxGetSystemTime", timeout,
                     {Out(year), Out(month), Out(day), Out(dayOfWeek), Out(hour), Out(minute), Out(second)});
}

// The record arrives untyped, and the cast makes it a single 16-bit output: two bytes at its start
// are the answer, and nothing after them is described to the modem. The pointer has to be suitably
// aligned for a WORD.
VYX_RCODE WINAPI VyxGetCurrentBaseStation(void* record, DWORD timeout)
{
    return CallModem("VyxGetCurrentBaseStation", timeout, {Out(static_cast<WORD*>(record))});
}

// Identity and versions

VYX_RCODE WINAPI VyxGetPhoneNumber(char* buffer, DWORD size, DWORD timeout)
{
    // size is the capacity of the caller's buffer and goes into OutText beside it. It has to match
    // the real buffer, since nothing here can check one against the other.
    return CallModem("VyxGetPhoneNumber", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxGetFirmwareVersion(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxGetFirmwareVersion", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxGetFirmwareBuildDate(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxGetFirmwareBuildDate", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxGetBootVersion(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxGetBootVersion", timeout, {OutText(buffer, size)});
}

// The id is a signed LONG, unlike the DWORD of VyxGetESN. Out gets the LONG pointer as it is, so
// the caller's variable needs no conversion.
VYX_RCODE WINAPI VyxGetCarrierID(LONG* id, DWORD timeout)
{
    return CallModem("VyxGetCarrierID", timeout, {Out(id)});
}

// A typed block replaces the buffer and size pair, so the length comes from the type. InOut means
// that the block is read as well as filled: the caller must set it up first and not pass
// uninitialised memory.
VYX_RCODE WINAPI VyxGetZjFwVersion(VYX_ZJ_TEXT92* block, DWORD timeout)
{
    return CallModem("VyxGetZjFwVersion", timeout, {InOut(block, sizeof *block)});
}

// Differs from VyxGetZjFwVersion in the block type, and with it in the length passed. The
// parameter type keeps a caller from handing over the wrong block by mistake.
VYX_RCODE WINAPI VyxGetZjFwBuildDate(VYX_ZJ_TEXT16* block, DWORD timeout)
{
    return CallModem("VyxGetZjFwBuildDate", timeout, {InOut(block, sizeof *block)});
}

// Provisioning, emergency numbers and locks

VYX_RCODE WINAPI VyxPstMSLUnlock(DWORD spc, DWORD timeout)
{
    // The code travels as a number, so leading zeros are lost: 000123 and 123 are the same DWORD.
    // VyxPstUnlock works the same way, while VyxLockModem takes text and keeps them.
    return CallModem("VyxPstMSLUnlock", timeout, {In(spc)});
}

VYX_RCODE WINAPI VyxPstGetCurrentNam(WORD* nam, DWORD timeout)
{
    return CallModem("VyxPstGetCurrentNam", timeout, {Out(nam)});
}

// Two inputs, then two outputs. status and errors are both WORD pointers, so the compiler cannot
// notice if they are swapped; their place in the list is what keeps them apart.
VYX_RCODE WINAPI VyxPstLock(DWORD commit, WORD nam, WORD* status, WORD* errors, DWORD timeout)
{
    return CallModem("VyxPstLock", timeout, {In(commit), In(nam), Out(status), Out(errors)});
}

VYX_RCODE WINAPI VyxPstSetCurrentNam(WORD nam, DWORD timeout)
{
    return CallModem("VyxPstSetCurrentNam", timeout, {In(nam)});
}

VYX_RCODE WINAPI VyxPstUnlock(DWORD code, DWORD timeout)
{
    return CallModem("VyxPstUnlock", timeout, {In(code)});
}

// InText gets a pointer without a length, so the number has to end in a null character. The NAM
// index goes first, as in the other per-NAM calls.
VYX_RCODE WINAPI VyxSetMobileDirNum(WORD nam, const char* mdn, DWORD timeout)
{
    return CallModem("VyxSetMobileDirNum", timeout, {In(nam), InText(mdn)});
}

VYX_RCODE WINAPI VyxSetIMSI(WORD nam, const char* imsi, DWORD timeout)
{
    return CallModem("VyxSetIMSI", timeout, {In(nam), InText(imsi)});
}

// The NAM index is an input, so it is sent by value ahead of the one text output. A caller wanting
// the IMSI of two NAMs makes two calls.
VYX_RCODE WINAPI VyxGetIMSI(WORD nam, char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxGetIMSI", timeout, {In(nam), OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxGetESN(DWORD* esn, DWORD timeout)
{
    return CallModem("VyxGetESN", timeout, {Out(esn)});
}

// The parameter called unused still holds its place as the second output. Leaving it out of the
// list would move mask up to that position, and the modem's second answer would land in mask.
VYX_RCODE WINAPI VyxGetE911Info(WORD set, WORD* firstIndex, WORD* unused, WORD* mask, DWORD timeout)
{
    return CallModem("VyxGetE911Info", timeout, {In(set), Out(firstIndex), Out(unused), Out(mask)});
}

// Two text outputs, each with its own capacity. numberSize and nameSize are both DWORDs, so
// exchanging them compiles and would describe one buffer with the other's size. Keep each pair
// together in the list.
VYX_RCODE WINAPI VyxPstGetDialPhonebook(WORD index, WORD* a, WORD* b, char* number, DWORD numberSize,
                                        char* name, DWORD nameSize, DWORD timeout)
{
    return CallModem("VyxPstGetDialPhonebook", timeout,
                     {In(index), Out(a), Out(b), OutText(number, numberSize), OutText(name, nameSize)});
}

// state is marked InOut, so the caller's value goes to the modem before the answer replaces it.
// The variable must be set before the call. The one-argument form takes its width from the WORD
// pointer.
VYX_RCODE WINAPI VyxLockModem(const char* code, WORD* state, DWORD timeout)
{
    return CallModem("VyxLockModem", timeout, {InText(code), InOut(state)});
}

// NAM identification and CDMA parameters

VYX_RCODE WINAPI VyxPstGetNamName(WORD nam, char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetNamName", timeout, {In(nam), OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPstSetNamName(WORD nam, const char* name, DWORD timeout)
{
    // The mirror of VyxPstGetNamName, but without a size: the text's own terminator marks its end
    // on the way in.
    return CallModem("VyxPstSetNamName", timeout, {In(nam), InText(name)});
}

// Length and text come back as two separate outputs, length first. Nothing here compares the
// length with size, so a caller should not use it as an index into the buffer without its own
// check.
VYX_RCODE WINAPI VyxPstGetDirNumPcs(WORD nam, WORD* length, char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetDirNumPcs", timeout, {In(nam), Out(length), OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPstSetDirNumPcs(WORD nam, const char* mdn, DWORD timeout)
{
    return CallModem("VyxPstSetDirNumPcs", timeout, {In(nam), InText(mdn)});
}

VYX_RCODE WINAPI VyxPstGetAccolc(WORD nam, WORD* value, DWORD timeout)
{
    return CallModem("VyxPstGetAccolc", timeout, {In(nam), Out(value)});
}

// Here both arguments are WORDs going out, and the compiler cannot tell them apart: nam must stay
// first. The same care applies to the other setters that take a NAM and a 16-bit value.
VYX_RCODE WINAPI VyxPstSetAccolc(WORD nam, WORD value, DWORD timeout)
{
    return CallModem("VyxPstSetAccolc", timeout, {In(nam), In(value)});
}

VYX_RCODE WINAPI VyxPstGetImsiMcc(WORD nam, WORD* code, DWORD timeout)
{
    return CallModem("VyxPstGetImsiMcc", timeout, {In(nam), Out(code)});
}

// Changes one part of the IMSI. A full change also needs VyxPstSetImsi1112, VyxPstSetImsiMS1 and
// VyxPstSetImsiMS2, and nothing here ties the calls together: if the third fails, the first two
// have already been sent.
VYX_RCODE WINAPI VyxPstSetImsiMcc(WORD nam, WORD code, DWORD timeout)
{
    return CallModem("VyxPstSetImsiMcc", timeout, {In(nam), In(code)});
}

VYX_RCODE WINAPI VyxPstGetImsi1112(WORD nam, WORD* code, DWORD timeout)
{
    return CallModem("VyxPstGetImsi1112", timeout, {In(nam), Out(code)});
}

VYX_RCODE WINAPI VyxPstSetImsi1112(WORD nam, WORD code, DWORD timeout)
{
    return CallModem("VyxPstSetImsi1112", timeout, {In(nam), In(code)});
}

// A DWORD, because the S1 part of a CDMA IMSI is 24 bits long and would not fit a WORD. The value
// is the encoded form, not decimal text; this layer does no conversion.
VYX_RCODE WINAPI VyxPstGetImsiMS1(WORD nam, DWORD* min1, DWORD timeout)
{
    return CallModem("VyxPstGetImsiMS1", timeout, {In(nam), Out(min1)});
}

VYX_RCODE WINAPI VyxPstSetImsiMS1(WORD nam, DWORD min1, DWORD timeout)
{
    return CallModem("VyxPstSetImsiMS1", timeout, {In(nam), In(min1)});
}

// The S2 part is 10 bits long, so a WORD is enough here where VyxPstGetImsiMS1 needs a DWORD.
// Copying that function without changing the pointer type would widen the store.
VYX_RCODE WINAPI VyxPstGetImsiMS2(WORD nam, WORD* min2, DWORD timeout)
{
    return CallModem("VyxPstGetImsiMS2", timeout, {In(nam), Out(min2)});
}

VYX_RCODE WINAPI VyxPstSetImsiMS2(WORD nam, WORD min2, DWORD timeout)
{
    return CallModem("VyxPstSetImsiMS2", timeout, {In(nam), In(min2)});
}

VYX_RCODE WINAPI VyxPstGetTermHome(WORD nam, WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetTermHome", timeout, {In(nam), Out(on)});
}

// Home, SID and NID roaming flags each have their own get and set pair with the same shape. The
// name string is the one thing that tells the requests apart, so it has to be changed along with
// the function name when one is copied.
VYX_RCODE WINAPI VyxPstSetTermHome(WORD nam, WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetTermHome", timeout, {In(nam), In(on)});
}

VYX_RCODE WINAPI VyxPstGetTermSid(WORD nam, WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetTermSid", timeout, {In(nam), Out(on)});
}

VYX_RCODE WINAPI VyxPstSetTermSid(WORD nam, WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetTermSid", timeout, {In(nam), In(on)});
}

VYX_RCODE WINAPI VyxPstGetTermNid(WORD nam, WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetTermNid", timeout, {In(nam), Out(on)});
}

VYX_RCODE WINAPI VyxPstSetTermNid(WORD nam, WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetTermNid", timeout, {In(nam), In(on)});
}

VYX_RCODE WINAPI VyxPstGetPrimaryChan(WORD nam, WORD* a, WORD* b, DWORD timeout)
{
    return CallModem("VyxPstGetPrimaryChan", timeout, {In(nam), Out(a), Out(b)});
}

// Takes the values in the order VyxPstGetPrimaryChan returns them, so a caller can read both,
// change one and send both back.
VYX_RCODE WINAPI VyxPstSetPrimaryChan(WORD nam, WORD a, WORD b, DWORD timeout)
{
    return CallModem("VyxPstSetPrimaryChan", timeout, {In(nam), In(a), In(b)});
}

VYX_RCODE WINAPI VyxPstGetSecondaryChan(WORD nam, WORD* a, WORD* b, DWORD timeout)
{
    return CallModem("VyxPstGetSecondaryChan", timeout, {In(nam), Out(a), Out(b)});
}

VYX_RCODE WINAPI VyxPstSetSecondaryChan(WORD nam, WORD a, WORD b, DWORD timeout)
{
    return CallModem("VyxPstSetSecondaryChan", timeout, {In(nam), In(a), In(b)});
}

// Fills the whole 80-byte table, 20 pairs of 4 bytes. No count comes with it, so the caller has to
// provide a full-size table and judge for itself which pairs are in use.
VYX_RCODE WINAPI VyxPstGetHomeSidNid(WORD nam, VYX_SIDNID_TABLE* table, DWORD timeout)
{
    return CallModem("VyxPstGetHomeSidNid", timeout, {In(nam), OutRecord(table, sizeof *table)});
}

// The table is passed by value, so &table points at this function's own copy, which lives until
// the return. On 32-bit Windows a WINAPI function removes its own arguments: 4 + 80 + 4 = 88 bytes
// here. A change to the struct would therefore upset the stack of a caller built with the old
// size.
VYX_RCODE WINAPI VyxPstSetHomeSidNid(WORD nam, VYX_SIDNID_TABLE table, DWORD timeout)
{
    return CallModem("VyxPstSetHomeSidNid", timeout, {In(nam), InRecord(&table, sizeof table)});
}

// Carrier (PRI) values

VYX_RCODE WINAPI VyxPriGetActivationMask(WORD* mask, DWORD timeout)
{
    // Sent back as one 16-bit mask; picking out bits is left to the caller, and no bit is tested
    // here.
    return CallModem("VyxPriGetActivationMask", timeout, {Out(mask)});
}

VYX_RCODE WINAPI VyxPriGetSidActivPrompt(WORD* prompt, DWORD timeout)
{
    return CallModem("VyxPriGetSidActivPrompt", timeout, {Out(prompt)});
}

VYX_RCODE WINAPI VyxPriGetQncActivPrompt(WORD* prompt, DWORD timeout)
{
    return CallModem("VyxPriGetQncActivPrompt", timeout, {Out(prompt)});
}

// A text answer among the 16-bit ones, so it needs a buffer and its capacity where its neighbours
// need one pointer.
VYX_RCODE WINAPI VyxPriGetSIPUserIDFormat(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPriGetSIPUserIDFormat", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPriGetConnectoidName1x(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPriGetConnectoidName1x", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPriGetConnectoidNameQnc(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPriGetConnectoidNameQnc", timeout, {OutText(buffer, size)});
}

// VyxPriSetCreateQnc, further down, sends the same 16-bit value back.
VYX_RCODE WINAPI VyxPriGetCreateQnc(WORD* create, DWORD timeout)
{
    return CallModem("VyxPriGetCreateQnc", timeout, {Out(create)});
}

VYX_RCODE WINAPI VyxPriGetDataWarningMask(WORD* mask, DWORD timeout)
{
    return CallModem("VyxPriGetDataWarningMask", timeout, {Out(mask)});
}

VYX_RCODE WINAPI VyxPriGetGUISettings(WORD* mask, DWORD timeout)
{
    return CallModem("VyxPriGetGUISettings", timeout, {Out(mask)});
}

VYX_RCODE WINAPI VyxPriGetEnableDmu(WORD* enabled, DWORD timeout)
{
    return CallModem("VyxPriGetEnableDmu", timeout, {Out(enabled)});
}

VYX_RCODE WINAPI VyxPriGetVoiceDataMask(WORD* mask, DWORD timeout)
{
    return CallModem("VyxPriGetVoiceDataMask", timeout, {Out(mask)});
}

VYX_RCODE WINAPI VyxPriGetSMSMask(WORD* mask, DWORD timeout)
{
    return CallModem("VyxPriGetSMSMask", timeout, {Out(mask)});
}

VYX_RCODE WINAPI VyxPriGetMaxMosmsLen(WORD* length, DWORD timeout)
{
    return CallModem("VyxPriGetMaxMosmsLen", timeout, {Out(length)});
}

// The smaller limit comes first. Both are WORD pointers, so a swapped pair would compile and give
// the caller a range that runs backwards.
VYX_RCODE WINAPI VyxPriGetMDNLength(WORD* minimum, WORD* maximum, DWORD timeout)
{
    return CallModem("VyxPriGetMDNLength", timeout, {Out(minimum), Out(maximum)});
}

VYX_RCODE WINAPI VyxPriGetOTASPDialstring(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPriGetOTASPDialstring", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPriGetVoicemailDialstring(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPriGetVoicemailDialstring", timeout, {OutText(buffer, size)});
}

// Calls, DTMF and audio

VYX_RCODE WINAPI VyxSetCallOriginateCmd(DWORD options, const char* number, DWORD timeout)
{
    // The number is text, so leading zeros and characters such as * and # reach the modem as
    // typed. options is a plain 32-bit value whose bits are not examined here.
    return CallModem("VyxSetCallOriginateCmd", timeout, {In(options), InText(number)});
}

VYX_RCODE WINAPI VyxSetCallAnswerCmd(void)
{
    // Takes neither a number nor a call id, so the caller cannot say which call is meant.
    // VyxSetCallDisconnectCmd has the same limit.
    return CallModemUntimed("VyxSetCallAnswerCmd", {});
}

VYX_RCODE WINAPI VyxSetCallFlashCmd(DWORD options, const char* digits, DWORD timeout)
{
    return CallModem("VyxSetCallFlashCmd", timeout, {In(options), InText(digits)});
}

VYX_RCODE WINAPI VyxSetCallDisconnectCmd(void)
{
    return CallModemUntimed("VyxSetCallDisconnectCmd", {});
}

// Takes a whole string of digits in one request, where the key functions below take a single
// character.
VYX_RCODE WINAPI VyxSetDTMFBurst(const char* digits, DWORD timeout)
{
    return CallModem("VyxSetDTMFBurst", timeout, {InText(digits)});
}

// char may be signed, so the cast to BYTE comes before the widening: without it a character of
// 0x80 or above could arrive as 0xFFFFFF80 and up. The key '5' goes out as 0x35, which is 53.
VYX_RCODE WINAPI VyxSetKeyPressed(char key)
{
    return CallModemUntimed("VyxSetKeyPressed", {In((BYTE)key)});
}

// Carries no key, so the request cannot say which VyxSetKeyPressed it ends.
VYX_RCODE WINAPI VyxSetKeyReleased(void)
{
    return CallModemUntimed("VyxSetKeyReleased", {});
}

VYX_RCODE WINAPI VyxSetDTMFKey(char key, DWORD timeout)
{
    return CallModem("VyxSetDTMFKey", timeout, {In((BYTE)key)});
}

// The start has a caller-chosen timeout but VyxSetKeyDtmfStop has none. The key is named at the
// start alone, so the caller has to keep start and stop in step.
VYX_RCODE WINAPI VyxSetKeyDtmfStart(char key, DWORD timeout)
{
    return CallModem("VyxSetKeyDtmfStart", timeout, {In((BYTE)key)});
}

VYX_RCODE WINAPI VyxSetKeyDtmfStop(void)
{
    return CallModemUntimed("VyxSetKeyDtmfStop", {});
}

VYX_RCODE WINAPI VyxGetDtmfMode(WORD* mode, DWORD timeout)
{
    return CallModem("VyxGetDtmfMode", timeout, {Out(mode)});
}

VYX_RCODE WINAPI VyxGetSpeakerVolume(WORD* volume, DWORD timeout)
{
    return CallModem("VyxGetSpeakerVolume", timeout, {Out(volume)});
}

// No range check is made: whatever fits a WORD is sent, and the return code is where a refusal
// would show.
VYX_RCODE WINAPI VyxSetSpeakerVolume(WORD volume, DWORD timeout)
{
    return CallModem("VyxSetSpeakerVolume", timeout, {In(volume)});
}

VYX_RCODE WINAPI VyxGetToneLevel(WORD* level, DWORD timeout)
{
    return CallModem("VyxGetToneLevel", timeout, {Out(level)});
}

VYX_RCODE WINAPI VyxSetToneLevel(WORD level, DWORD timeout)
{
    return CallModem("VyxSetToneLevel", timeout, {In(level)});
}

VYX_RCODE WINAPI VyxGetMICMuteStatus(WORD* muted, DWORD timeout)
{
    return CallModem("VyxGetMICMuteStatus", timeout, {Out(muted)});
}

VYX_RCODE WINAPI VyxSetMICMuteStatus(WORD muted, DWORD timeout)
{
    return CallModem("VyxSetMICMuteStatus", timeout, {In(muted)});
}

// Seconds need the DWORD: a WORD would run out at 65535 seconds, a little over 18 hours.
VYX_RCODE WINAPI VyxGetCallDuration(DWORD* seconds, DWORD timeout)
{
    return CallModem("VyxGetCallDuration", timeout, {Out(seconds)});
}

// Data calls, credentials and Mobile IP

VYX_RCODE WINAPI VyxGetCallConnectionState(DWORD* state, DWORD timeout)
{
    return CallModem("VyxGetCallConnectionState", timeout, {Out(state)});
}

// Sent comes first, received second, both as 32-bit counts. Neither can show more than 4294967295,
// so a caller adding up long sessions has to allow for that limit.
VYX_RCODE WINAPI VyxGetByteCounter(DWORD* sent, DWORD* received, DWORD timeout)
{
    return CallModem("VyxGetByteCounter", timeout, {Out(sent), Out(received)});
}

// The request is a by-value copy, so the caller may reuse its own struct at once. &request is good
// only until this function returns, and the struct's size is part of the 32-bit calling
// convention, as with VyxPstSetHomeSidNid.
VYX_RCODE WINAPI VyxZjConnect(VYX_ZJ_CONNECT request, DWORD timeout)
{
    return CallModem("VyxZjConnect", timeout, {InRecord(&request, sizeof request)});
}

VYX_RCODE WINAPI VyxZjDisconnect(DWORD timeout)
{
    return CallModem("VyxZjDisconnect", timeout, {});
}

// Has the same shape as VyxZjDisconnect, so the name string alone decides which of the two is
// requested.
VYX_RCODE WINAPI VyxZjRadioDisconnect(DWORD timeout)
{
    return CallModem("VyxZjRadioDisconnect", timeout, {});
}

// The block goes out before it comes back, so the caller has to initialise it. sizeof *setup
// covers the entire struct, padding included.
VYX_RCODE WINAPI VyxGetZjActiveSetup(VYX_ZJ_ACTIVE_SETUP* setup, DWORD timeout)
{
    return CallModem("VyxGetZjActiveSetup", timeout, {InOut(setup, sizeof *setup)});
}

VYX_RCODE WINAPI VyxGetZjVestaCnxSetup(VYX_STRUCT_ZjVestaCnxSetup* setup, DWORD timeout)
{
    return CallModem("VyxGetZjVestaCnxSetup", timeout, {InOut(setup, sizeof *setup)});
}

// The getter works on the caller's block through a pointer, while this setter takes a copy and can
// return nothing in it. Changes the modem makes to the values would have to be read back with
// VyxGetZjVestaCnxSetup.
VYX_RCODE WINAPI VyxSetZjVestaCnxSetup(VYX_STRUCT_ZjVestaCnxSetup setup, DWORD timeout)
{
    return CallModem("VyxSetZjVestaCnxSetup", timeout, {InRecord(&setup, sizeof setup)});
}

VYX_RCODE WINAPI VyxGetZjNetworkConf(VYX_ZJ_NETCONF* conf, DWORD timeout)
{
    return CallModem("VyxGetZjNetworkConf", timeout, {InOut(conf, sizeof *conf)});
}

// Sends the whole configuration, not a single field. To change one setting, a caller first reads
// the block with VyxGetZjNetworkConf, edits it and passes it here.
VYX_RCODE WINAPI VyxSetZjNetworkConf(VYX_ZJ_NETCONF conf, DWORD timeout)
{
    return CallModem("VyxSetZjNetworkConf", timeout, {InRecord(&conf, sizeof conf)});
}

// The profile number selects whose password is meant and goes ahead of the text. There is no
// matching getter here, so a caller cannot read the session password back.
VYX_RCODE WINAPI VyxSetMIPSessionPassword(WORD profile, const char* password, DWORD timeout)
{
    return CallModem("VyxSetMIPSessionPassword", timeout, {In(profile), InText(password)});
}

VYX_RCODE WINAPI VyxPstGetPktCallDialString(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetPktCallDialString", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPstGetQncDialString(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetQncDialString", timeout, {OutText(buffer, size)});
}

// No profile or NAM is named, so there is one PAP user as far as a caller can tell.
VYX_RCODE WINAPI VyxPstGetPapUserId(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetPapUserId", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPstSetPapUserId(const char* user, DWORD timeout)
{
    return CallModem("VyxPstSetPapUserId", timeout, {InText(user)});
}

VYX_RCODE WINAPI VyxPstGetPapPassword(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetPapPassword", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPstSetPapPassword(const char* password, DWORD timeout)
{
    return CallModem("VyxPstSetPapPassword", timeout, {InText(password)});
}

VYX_RCODE WINAPI VyxPstGetSipUserId(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetSipUserId", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPstSetSipUserId(const char* user, DWORD timeout)
{
    return CallModem("VyxPstSetSipUserId", timeout, {InText(user)});
}

VYX_RCODE WINAPI VyxPstGetSipPassword(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetSipPassword", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPstSetSipPassword(const char* password, DWORD timeout)
{
    return CallModem("VyxPstSetSipPassword", timeout, {InText(password)});
}

// The Sip2 functions repeat the Sip ones with a second set of credentials. The digit in the name
// string is all that separates them, so a string copied from the Sip pair would read or write the
// other set without an error here.
VYX_RCODE WINAPI VyxPstGetSip2UserId(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetSip2UserId", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPstSetSip2UserId(const char* user, DWORD timeout)
{
    return CallModem("VyxPstSetSip2UserId", timeout, {InText(user)});
}

VYX_RCODE WINAPI VyxPstGetSip2Password(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VysXgfZexLhs8Hratwvif", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPstSetSip2Password(const char* password, DWORD timeout)
{
    return CallModem("VypNreHqeFwu6Dhlbmjzu", timeout, {InText(password)});
}

// The signature puts naiSize before nai, but OutText wants the buffer first, so the two change
// places in the list. Ten values in all: the profile, the text and eight numbers. The widths
// alternate between WORD for flags and DWORD for the values they belong to, and each pointer type
// must stay as it is.
VYX_RCODE WINAPI VyxPstGetDsMipGenUser(WORD profile, DWORD naiSize, char* nai, WORD* mnHaSpiEnabled,
                                       DWORD* mnHaSpi, WORD* mnAaaSpiEnabled, DWORD* mnAaaSpi,
                                       WORD* reverseTunnel, DWORD* homeAddress, DWORD* primaryHa,
                                       DWORD* secondaryHa, DWORD timeout)
{
    return CallModem("VyxPstGetDsMipGenUser", timeout,
                     {In(profile), OutText(nai, naiSize), Out(mnHaSpiEnabled), Out(mnHaSpi),
                      Out(mnAaaSpiEnabled), Out(mnAaaSpi), Out(reverseTunnel), Out(homeAddress),
                      Out(primaryHa), Out(secondaryHa)});
}

VYX_RCODE WINAPI VyxPstGetDsMipActiveProf(WORD* profile, DWORD timeout)
{
    return CallModem("VyxPstGetDsMipActiveProf", timeout, {Out(profile)});
}

// The matching getter, VyxPstGetDsQcMip, stands after the profile functions.
VYX_RCODE WINAPI VyxPstSetDsQcMip(WORD mode, DWORD timeout)
{
    return CallModem("VyxPstSetDsQcMip", timeout, {In(mode)});
}

VYX_RCODE WINAPI VyxPstSetDsMipRetryInt(WORD index, DWORD timeout)
{
    return CallModem("VyxPstSetDsMipRetryInt", timeout, {In(index)});
}

VYX_RCODE WINAPI VyxPstSetDsMipRetries(WORD retries, DWORD timeout)
{
    return CallModem("VyxPstSetDsMipRetries", timeout, {In(retries)});
}

VYX_RCODE WINAPI VyxPstSetDsMipPrereRrqTime(WORD minutes, DWORD timeout)
{
    return CallModem("VyxPstSetDsMipPrereRrqTime", timeout, {In(minutes)});
}

VYX_RCODE WINAPI VyxPstSetDsMip2002BisMnHaAuth(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetDsMip2002BisMnHaAuth", timeout, {In(on)});
}

VYX_RCODE WINAPI VyxPstSetDsMipRrqIfTfrk(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetDsMipRrqIfTfrk", timeout, {In(on)});
}

VYX_RCODE WINAPI VyxPstSetDsMipQcDrsOpt(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetDsMipQcDrsOpt", timeout, {In(on)});
}

VYX_RCODE WINAPI VyxSetDMUPublicKeyIndex(WORD index, DWORD timeout)
{
    return CallModem("VyxSetDMUPublicKeyIndex", timeout, {In(index)});
}

// Profile count and active profile are set by separate calls and nothing here compares them. A
// caller that lowers the count has to see to the active profile itself.
VYX_RCODE WINAPI VyxPstSetDsMipNumProf(WORD count, DWORD timeout)
{
    return CallModem("VyxPstSetDsMipNumProf", timeout, {In(count)});
}

VYX_RCODE WINAPI VyxPstSetDsMipActiveProf(WORD profile, DWORD timeout)
{
    return CallModem("VyxPstSetDsMipActiveProf", timeout, {In(profile)});
}

VYX_RCODE WINAPI VyxPstGetDsMipRetryInt(WORD* index, DWORD timeout)
{
    return CallModem("VyxPstGetDsMipRetryInt", timeout, {Out(index)});
}

VYX_RCODE WINAPI VyxPstGetDsMipRetries(WORD* retries, DWORD timeout)
{
    return CallModem("VyxPstGetDsMipRetries", timeout, {Out(retries)});
}

VYX_RCODE WINAPI VyxPstGetDsMipPrereRrqTime(WORD* minutes, DWORD timeout)
{
    return CallModem("VyxPstGetDsMipPrereRrqTime", timeout, {Out(minutes)});
}

VYX_RCODE WINAPI VyxPstGetDsMip2002BisMnHaAuth(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetDsMip2002BisMnHaAuth", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstGetDsMipRrqIfTfrk(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetDsMipRrqIfTfrk", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstGetDsMipQcDrsOpt(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetDsMipQcDrsOpt", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxGetDMUPublicKeyIndex(WORD* index, DWORD timeout)
{
    return CallModem("VyxGetDMUPublicKeyIndex", timeout, {Out(index)});
}

// A DWORD among WORD getters. A caller that passes a two-byte variable through a cast would have
// the two bytes after it overwritten.
VYX_RCODE WINAPI VyxGetDMUMnAuth(DWORD* value, DWORD timeout)
{
    return CallModem("VyxGetDMUMnAuth", timeout, {Out(value)});
}

VYX_RCODE WINAPI VyxPstGetDsMipNumProf(WORD* count, DWORD timeout)
{
    return CallModem("VyxPstGetDsMipNumProf", timeout, {Out(count)});
}

// Takes no profile, so a caller cannot limit the reset to one.
VYX_RCODE WINAPI VyxResetDMUMnAuth(DWORD timeout)
{
    return CallModem("VyxResetDMUMnAuth", timeout, {});
}

// The NAI goes in as a record with the caller's naiLength, not as text, so its end comes from that
// number and not from a terminator. The length precedes the pointer in the signature and follows
// it in InRecord. The other values keep the order and widths of VyxPstGetDsMipGenUser.
VYX_RCODE WINAPI VyxPstSetDsMipGenUser(WORD profile, DWORD naiLength, const char* nai,
                                       WORD mnHaSpiEnabled, DWORD mnHaSpi, WORD mnAaaSpiEnabled,
                                       DWORD mnAaaSpi, WORD reverseTunnel, DWORD homeAddress,
                                       DWORD primaryHa, DWORD secondaryHa, DWORD timeout)
{
    return CallModem("VyxPstSetDsMipGenUser", timeout,
                     {In(profile), InRecord(nai, naiLength), In(mnHaSpiEnabled), In(mnHaSpi),
                      In(mnAaaSpiEnabled), In(mnAaaSpi), In(reverseTunnel), In(homeAddress),
                      In(primaryHa), In(secondaryHa)});
}

// The secrets come back as raw bytes, since a shared secret may contain zeros and text handling
// would end at the first one. In the signature each buffer is followed by its length pointer and
// then its capacity; in the list the capacity joins the buffer and the length becomes an output of
// its own.
VYX_RCODE WINAPI VyxPstGetDsMipSsUserProf(WORD profile, char* mnHa, WORD* mnHaLength,
                                          DWORD mnHaSize, char* mnAaa, WORD* mnAaaLength,
                                          DWORD mnAaaSize, DWORD timeout)
{
    // OutBytes needs somewhere to put the number of bytes copied. These counts stay local; the
    // caller learns the lengths from mnHaLength and mnAaaLength, which the modem answers
    // separately. They are declared before the call because their addresses must stay valid
    // throughout it.
    DWORD haCopied = 0, aaaCopied = 0;
    return CallModem("VyxPstGetDsMipSsUserProf", timeout,
                     {In(profile), OutBytes(mnHa, mnHaSize, &haCopied), Out(mnHaLength),
                      OutBytes(mnAaa, mnAaaSize, &aaaCopied), Out(mnAaaLength)});
}

// Lengths are explicit, so a 16-byte secret with a zero in the middle goes out whole. Each length
// belongs to the pointer after it; crossing the two would read past the shorter secret.
VYX_RCODE WINAPI VyxPstSetDsMipSsUserProf(WORD profile, DWORD mnHaLength, const char* mnHa,
                                          DWORD mnAaaLength, const char* mnAaa, DWORD timeout)
{
    return CallModem("VyxPstSetDsMipSsUserProf", timeout,
                     {In(profile), InRecord(mnHa, mnHaLength), InRecord(mnAaa, mnAaaLength)});
}

// The record starts with a size field and is marked InOut, so the caller's own contents are sent
// along. Fill in the block before calling.
VYX_RCODE WINAPI VyxPstGetDsMipEnableProf(VYX_STRUCT_MipEnabled* flags, DWORD timeout)
{
    return CallModem("VyxPstGetDsMipEnableProf", timeout, {InOut(flags, sizeof *flags)});
}

// By value again: on 32-bit Windows the arguments take 16 + 4 = 20 bytes. To change one of the six
// flags, read the record first and send it back with the others untouched.
VYX_RCODE WINAPI VyxPstSetDsMipEnableProf(VYX_STRUCT_MipEnabled flags, DWORD timeout)
{
    return CallModem("VyxPstSetDsMipEnableProf", timeout, {InRecord(&flags, sizeof flags)});
}

// The same ten values in the same order as VyxPstGetDsMipGenUser, under another name. A change to
// one list most likely belongs in both.
VYX_RCODE WINAPI VyxPstGetDsMipGenUserBak(WORD profile, DWORD naiSize, char* nai,
                                          WORD* mnHaSpiEnabled, DWORD* mnHaSpi,
                                          WORD* mnAaaSpiEnabled, DWORD* mnAaaSpi,
                                          WORD* reverseTunnel, DWORD* homeAddress,
                                          DWORD* primaryHa, DWORD* secondaryHa, DWORD timeout)
{
    return CallModem("VyxPstGetDsMipGenUserBak", timeout,
                     {In(profile), OutText(nai, naiSize), Out(mnHaSpiEnabled), Out(mnHaSpi),
                      Out(mnAaaSpiEnabled), Out(mnAaaSpi), Out(reverseTunnel), Out(homeAddress),
                      Out(primaryHa), Out(secondaryHa)});
}

// Here the secrets are text outputs, not raw bytes as in VyxPstGetDsMipSsUserProf, and there are
// no length outputs. The signature has each size before its buffer, and the list turns each pair
// round for OutText.
VYX_RCODE WINAPI VyxPstGetDsMipSsUserBak(WORD profile, DWORD mnHaSize, char* mnHa,
                                         DWORD mnAaaSize, char* mnAaa, DWORD timeout)
{
    return CallModem("VyxPstGetDsMipSsUserBak", timeout,
                     {In(profile), OutText(mnHa, mnHaSize), OutText(mnAaa, mnAaaSize)});
}

VYX_RCODE WINAPI VyxPstGetDsQcMip(WORD* mode, DWORD timeout)
{
    return CallModem("VyxPstGetDsQcMip", timeout, {Out(mode)});
}

VYX_RCODE WINAPI VyxGetMipErrCode(WORD* code, DWORD timeout)
{
    return CallModem("VyxGetMipErrCode", timeout, {Out(code)});
}

// Adds a second WORD to what VyxGetMipErrCode returns. Both exports remain separate because a
// caller of the shorter one passes no pointer for the extra value.
VYX_RCODE WINAPI VyxGetMipErrCodeEx(WORD* code, WORD* extra, DWORD timeout)
{
    return CallModem("VyxGetMipErrCodeEx", timeout, {Out(code), Out(extra)});
}

// Vehicle-modem start-up and logging

VYX_RCODE WINAPI VyxGetZjStartupCfg(VYX_ZJ_STARTUP* block, DWORD timeout)
{
    return CallModem("VyxGetZjStartupCfg", timeout, {InOut(block, sizeof *block)});
}

// The startup block is copied in by value, and nothing the modem does can change the caller's
// original. Read it with VyxGetZjStartupCfg first to keep the fields that should not change.
VYX_RCODE WINAPI VyxSetZjStartupCfg(VYX_ZJ_STARTUP block, DWORD timeout)
{
    return CallModem("VyxSetZjStartupCfg", timeout, {InRecord(&block, sizeof block)});
}

// The block is the sole parameter, so nothing from the caller bounds the wait. As with the other
// by-value records, its address is that of the local copy.
VYX_RCODE WINAPI VyxEnableRemoteLogging(VYX_REMOTE_LOG block)
{
    return CallModemUntimed("VyxEnableRemoteLogging", {InRecord(&block, sizeof block)});
}

// Modem files

VYX_RCODE WINAPI VyxGetEFileInfo(const char* name, VYX_STRUCT_EFileInfo* info, DWORD timeout)
{
    // The name goes in as text, and the info block goes both ways, so it has to be initialised
    // like the other InOut records.
    return CallModem("VyxGetEFileInfo", timeout, {InText(name), InOut(info, sizeof *info)});
}

// size is a WORD, so one call can describe a buffer of at most 65535 bytes. File contents may hold
// zeros, hence OutBytes and not OutText.
VYX_RCODE WINAPI VyxGetEFile(const char* name, BYTE* buffer, WORD size, DWORD timeout)
{
    // Receives the byte count for OutBytes and goes no further: the caller gets the return code
    // but not the number of bytes, and has to know the file's length from elsewhere.
    DWORD copied = 0;
    return CallModem("VyxGetEFile", timeout, {InText(name), OutBytes(buffer, size, &copied)});
}

// The preferred roaming list

VYX_RCODE WINAPI VyxGetActiveNam(WORD* nam, DWORD timeout)
{
    return CallModem("VyxGetActiveNam", timeout, {Out(nam)});
}

// The length is used twice: it tells InRecord how many bytes to read from prl, and it goes out
// again as a third value. Both have to come from the same variable, or the modem would get a list
// and a length that disagree. As a WORD it limits the list to 65535 bytes.
VYX_RCODE WINAPI VyxSetPRL(WORD nam, const BYTE* prl, WORD length, DWORD timeout)
{
    return CallModem("VyxSetPRL", timeout, {In(nam), InRecord(prl, length), In(length)});
}

VYX_RCODE WINAPI VyxPstGetPRLLocked(WORD* locked, DWORD timeout)
{
    return CallModem("VyxPstGetPRLLocked", timeout, {Out(locked)});
}

VYX_RCODE WINAPI VyxGetPRLVersion(WORD* version, DWORD timeout)
{
    return CallModem("VyxGetPRLVersion", timeout, {Out(version)});
}

// Liveness probe and the library's debug file

VYX_RCODE WINAPI VyxGetChannelNumber(DWORD* channel, DWORD timeout)
{
    return CallModem("VyxGetChannelNumber", timeout, {Out(channel)});
}

// The modem is asked first and the local file is opened after it agrees. A missing session or a
// timeout therefore prevents the opening, while VyxApiCloseDebugFile treats both as success.
VYX_RCODE WINAPI VyxApiOpenDebugFile(const char* fileName)
{
    VYX_RCODE rc = CallModemUntimed("VyxApiOpenDebugFile", {InText(fileName)});
    // Returning here keeps CDebugFile untouched when the modem did not accept the call.
    if (rc != VYX_RC_OK)
        return rc;
    // If the local open fails, the modem has already accepted the request; the caller sees
    // VYX_RC_FAILED and the modem is not told. The lambda borrows fileName by reference, which is
    // fine as it runs within this call.
    return Guarded([&] { return CDebugFile::Global().Open(fileName) ? VYX_RC_OK : VYX_RC_FAILED; });
}

// Closes the file whatever the modem says; only a refusal is passed on.
VYX_RCODE WINAPI VyxApiCloseDebugFile(void)
{
    VYX_RCODE rc = CallModemUntimed("VyxApiCloseDebugFile", {});
    // Stands between the request and the return so that no modem answer can skip it.
    CDebugFile::Global().Close();
    // No session and a timeout both become VYX_RC_OK, since the local file is closed and that is
    // what the caller asked for. Other codes, VYX_RC_OK among them, pass through unchanged.
    return rc == VYX_RC_NO_SESSION || rc == VYX_RC_TIMEOUT ? VYX_RC_OK : rc;
}

// Configuration pages: true IMSI and EVRC per NAM, data settings, user-defined
// emergency numbers, features and alerts

VYX_RCODE WINAPI VyxPstGetTrueImsiMcc(WORD nam, WORD* code, DWORD timeout)
{
    return CallModem("VyxPstGetTrueImsiMcc", timeout, {In(nam), Out(code)});
}

// The true IMSI is held apart from the IMSI set by VyxPstSetImsiMcc and has its own four part
// setters. Changing one set sends nothing about the other.
VYX_RCODE WINAPI VyxPstSetTrueImsiMcc(WORD nam, WORD code, DWORD timeout)
{
    return CallModem("VyxPstSetTrueImsiMcc", timeout, {In(nam), In(code)});
}

VYX_RCODE WINAPI VyxPstGetTrueImsi1112(WORD nam, WORD* code, DWORD timeout)
{
    return CallModem("VyxPstGetTrueImsi1112", timeout, {In(nam), Out(code)});
}

VYX_RCODE WINAPI VyxPstSetTrueImsi1112(WORD nam, WORD code, DWORD timeout)
{
    return CallModem("VyxPstSetTrueImsi1112", timeout, {In(nam), In(code)});
}

// S1 is 32 bits wide here too, for the same 24-bit value as in VyxPstGetImsiMS1; VyxPstGetImsiTS2
// gets by with a WORD.
VYX_RCODE WINAPI VyxPstGetImsiTS1(WORD nam, DWORD* s1, DWORD timeout)
{
    return CallModem("VyxPstGetImsiTS1", timeout, {In(nam), Out(s1)});
}

VYX_RCODE WINAPI VyxPstSetImsiTS1(WORD nam, DWORD s1, DWORD timeout)
{
    return CallModem("VyxPstSetImsiTS1", timeout, {In(nam), In(s1)});
}

VYX_RCODE WINAPI VyxPstGetImsiTS2(WORD nam, WORD* s2, DWORD timeout)
{
    return CallModem("VyxPstGetImsiTS2", timeout, {In(nam), Out(s2)});
}

VYX_RCODE WINAPI VyxPstSetImsiTS2(WORD nam, WORD s2, DWORD timeout)
{
    return CallModem("VyxPstSetImsiTS2", timeout, {In(nam), In(s2)});
}

// Four WORD outputs in a row after the NAM, so the compiler cannot spot a swapped pair.
// VyxPstSetEvrcVoiceService lists them in the same order, and the two should be edited together.
VYX_RCODE WINAPI VyxPstGetEvrcVoiceService(WORD nam, WORD* enabled, WORD* homePage, WORD* homeOrig, WORD* roamOrig,
                                           DWORD timeout)
{
    return CallModem("VyxPstGetEvrcVoiceService", timeout,
                     {In(nam), Out(enabled), Out(homePage), Out(homeOrig), Out(roamOrig)});
}

// All four settings go out in one request. To switch one of them, a caller reads the set, changes
// that value and sends the other three back as they were.
VYX_RCODE WINAPI VyxPstSetEvrcVoiceService(WORD nam, WORD enabled, WORD homePage, WORD homeOrig, WORD roamOrig,
                                           DWORD timeout)
{
    return CallModem("VyxPstSetEvrcVoiceService", timeout,
                     {In(nam), In(enabled), In(homePage), In(homeOrig), In(roamOrig)});
}

// The address is one DWORD. This layer neither parses dotted text nor swaps bytes, so caller and
// modem have to agree on the byte order.
VYX_RCODE WINAPI VyxPstGetPrimaryDns(DWORD* address, DWORD timeout)
{
    return CallModem("VyxPstGetPrimaryDns", timeout, {Out(address)});
}

VYX_RCODE WINAPI VyxPstSetPrimaryDns(DWORD address, DWORD timeout)
{
    return CallModem("VyxPstSetPrimaryDns", timeout, {In(address)});
}

// Primary and secondary servers are read and set one at a time, so between two setter calls the
// modem can hold a new primary with an old secondary.
VYX_RCODE WINAPI VyxPstGetSecondaryDns(DWORD* address, DWORD timeout)
{
    return CallModem("VyxPstGetSecondaryDns", timeout, {Out(address)});
}

VYX_RCODE WINAPI VyxPstSetSecondaryDns(DWORD address, DWORD timeout)
{
    return CallModem("VyxPstSetSecondaryDns", timeout, {In(address)});
}

// Takes no size, unlike VyxPstGetPktCallDialString: the terminator ends the text on the way in,
// while the getter needs the capacity of the buffer it fills.
VYX_RCODE WINAPI VyxPstSetPktCallDialString(const char* dialString, DWORD timeout)
{
    return CallModem("VyxPstSetPktCallDialString", timeout, {InText(dialString)});
}

VYX_RCODE WINAPI VyxPstSetQncDialString(const char* dialString, DWORD timeout)
{
    return CallModem("VyxPstSetQncDialString", timeout, {InText(dialString)});
}

VYX_RCODE WINAPI VyxPstGetMdrDataMode(WORD* mode, DWORD timeout)
{
    return CallModem("VyxPstGetMdrDataMode", timeout, {Out(mode)});
}

VYX_RCODE WINAPI VyxPstSetMdrDataMode(WORD mode, DWORD timeout)
{
    return CallModem("VyxPstSetMdrDataMode", timeout, {In(mode)});
}

VYX_RCODE WINAPI VyxPstGetDataCallOption(WORD* option, DWORD timeout)
{
    return CallModem("VyxPstGetDataCallOption", timeout, {Out(option)});
}

// The option is passed on unchecked, so a value the modem does not know is refused there or not at
// all.
VYX_RCODE WINAPI VyxPstSetDataCallOption(WORD option, DWORD timeout)
{
    return CallModem("VyxPstSetDataCallOption", timeout, {In(option)});
}

VYX_RCODE WINAPI VyxPstGetQncCallEnable(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetQncCallEnable", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstSetQncCallEnable(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetQncCallEnable", timeout, {In(on)});
}

VYX_RCODE WINAPI VyxPstGetScrmEnabled(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetScrmEnabled", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstSetScrmEnabled(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetScrmEnabled", timeout, {In(on)});
}

VYX_RCODE WINAPI VyxPstGetDataPktAutoDetect(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetDataPktAutoDetect", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstSetDataPktAutoDetect(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetDataPktAutoDetect", timeout, {In(on)});
}

// One of two Pri setters here; the other is VyxPriSetDataWarningMask. The remaining Pri values can
// be read but not written through these exports.
VYX_RCODE WINAPI VyxPriSetCreateQnc(WORD create, DWORD timeout)
{
    return CallModem("VyxPriSetCreateQnc", timeout, {In(create)});
}

// length is a value of its own, sent as given and not worked out from either text, so the caller
// must keep it right. number comes before name; both are const char*, and a swap would compile.
// The getter also wants two capacities, which a setter does not need.
VYX_RCODE WINAPI VyxPstSetDialPhonebook(WORD index, WORD kind, WORD length, const char* number, const char* name,
                                        DWORD timeout)
{
    return CallModem("VyxPstSetDialPhonebook", timeout,
                     {In(index), In(kind), In(length), InText(number), InText(name)});
}

// Enabled comes first and the seconds second; both are WORDs, so the delay can be at most 65535
// seconds.
VYX_RCODE WINAPI VyxPstGetAutoRedial(WORD* enabled, WORD* seconds, DWORD timeout)
{
    return CallModem("VyxPstGetAutoRedial", timeout, {Out(enabled), Out(seconds)});
}

// Both values go out together. To change just the delay, a caller reads the pair first and sends
// enabled back unchanged.
VYX_RCODE WINAPI VyxPstSetAutoRedial(WORD enabled, WORD seconds, DWORD timeout)
{
    return CallModem("VyxPstSetAutoRedial", timeout, {In(enabled), In(seconds)});
}

VYX_RCODE WINAPI VyxPstGetVoicePrivacy(WORD* value, DWORD timeout)
{
    return CallModem("VyxPstGetVoicePrivacy", timeout, {Out(value)});
}

VYX_RCODE WINAPI VyxPstSetVoicePrivacy(WORD value, DWORD timeout)
{
    return CallModem("VyxPstSetVoicePrivacy", timeout, {In(value)});
}

// The getter, VyxGetDtmfMode, stands with the call functions further up; both use a 16-bit mode.
VYX_RCODE WINAPI VyxSetDtmfMode(WORD mode, DWORD timeout)
{
    return CallModem("VyxSetDtmfMode", timeout, {In(mode)});
}

VYX_RCODE WINAPI VyxPstGetRoamRinger(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetRoamRinger", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstSetRoamRinger(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetRoamRinger", timeout, {In(on)});
}

// Separate from VyxPstGetVoicePrivacy, whose name is the beginning of this one. A shortened name
// string would ask for the other setting and still fill the WORD.
VYX_RCODE WINAPI VyxPstGetVoicePrivacyAlert(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetVoicePrivacyAlert", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstSetVoicePrivacyAlert(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetVoicePrivacyAlert", timeout, {In(on)});
}

VYX_RCODE WINAPI VyxPstGetServiceAreaAlert(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetServiceAreaAlert", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstSetServiceAreaAlert(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetServiceAreaAlert", timeout, {In(on)});
}

VYX_RCODE WINAPI VyxPstGetCallFadeAlert(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetCallFadeAlert", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstSetCallFadeAlert(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetCallFadeAlert", timeout, {In(on)});
}

VYX_RCODE WINAPI VyxPstGetMinuteCallBeep(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetMinuteCallBeep", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstSetMinuteCallBeep(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetMinuteCallBeep", timeout, {In(on)});
}

VYX_RCODE WINAPI VyxPstGetMessageAlertVolume(WORD* volume, DWORD timeout)
{
    return CallModem("VyxPstGetMessageAlertVolume", timeout, {Out(volume)});
}

// The volume is sent as given. The speaker, ear piece and key beep volumes have functions of their
// own, so this request names none of them.
VYX_RCODE WINAPI VyxPstSetMessageAlertVolume(WORD volume, DWORD timeout)
{
    return CallModem("VyxPstSetMessageAlertVolume", timeout, {In(volume)});
}

VYX_RCODE WINAPI VyxPstGetSmsTimeFormat(WORD* format, DWORD timeout)
{
    return CallModem("VyxPstGetSmsTimeFormat", timeout, {Out(format)});
}

VYX_RCODE WINAPI VyxPstSetSmsTimeFormat(WORD format, DWORD timeout)
{
    return CallModem("VyxPstSetSmsTimeFormat", timeout, {In(format)});
}

VYX_RCODE WINAPI VyxPstGetSmsReminderTone(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetSmsReminderTone", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstSetSmsReminderTone(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetSmsReminderTone", timeout, {In(on)});
}

VYX_RCODE WINAPI VyxPstGetSmsTrafficOnly(WORD* on, DWORD timeout)
{
    return CallModem("VyxPstGetSmsTrafficOnly", timeout, {Out(on)});
}

VYX_RCODE WINAPI VyxPstSetSmsTrafficOnly(WORD on, DWORD timeout)
{
    return CallModem("VyxPstSetSmsTrafficOnly", timeout, {In(on)});
}

// Sends the whole mask, not one bit. To add 0x0004 to a mask that reads 0x0001, a caller gets it
// with VyxPriGetDataWarningMask and sends 0x0005 here; sending 0x0004 alone would ask for the
// first bit to be cleared.
VYX_RCODE WINAPI VyxPriSetDataWarningMask(WORD mask, DWORD timeout)
{
    return CallModem("VyxPriSetDataWarningMask", timeout, {In(mask)});
}

// The debug port gets what the debug file gets; the modem hears of both so
// its call log shows them.
VYX_RCODE WINAPI VyxApiOpenDebugPort(const char* port, LONG baud)
{
    // baud is signed, so it is cast for In. The cast leaves ordinary rates as they are, 115200
    // staying 115200, while -1 would be reported as 4294967295. OpenPort below gets the original
    // LONG.
    VYX_RCODE rc = CallModemUntimed("VyxApiOpenDebugPort", {InText(port), In((DWORD)baud)});
    // As with the debug file, a modem that does not accept the call leaves the local port
    // unopened.
    if (rc != VYX_RC_OK)
        return rc;
    // Port() is used here and Global() for the file, so the two are opened and closed
    // independently of each other.
    return Guarded([&] { return CDebugFile::Port().OpenPort(port, baud) ? VYX_RC_OK : VYX_RC_FAILED; });
}

VYX_RCODE WINAPI VyxApiCloseDebugPort(void)
{
    VYX_RCODE rc = CallModemUntimed("VyxApiCloseDebugPort", {});
    // Runs whatever the modem answered, so a lost session cannot keep the port open.
    CDebugFile::Port().Close();
    // Same mapping as in VyxApiCloseDebugFile: a modem that could not be reached does not turn a
    // local close into an error.
    return rc == VYX_RC_NO_SESSION || rc == VYX_RC_TIMEOUT ? VYX_RC_OK : rc;
}

// Level and VyxSetDebugStatus go to the modem alone; neither touches CDebugFile, so they do not
// open or close the local file or port.
VYX_RCODE WINAPI VyxSetDebugMsgLevel(WORD level, DWORD timeout)
{
    return CallModem("VyxSetDebugMsgLevel", timeout, {In(level)});
}

VYX_RCODE WINAPI VyxSetDebugStatus(WORD on, DWORD timeout)
{
    return CallModem("VyxSetDebugStatus", timeout, {In(on)});
}

// Statistics

VYX_RCODE WINAPI VyxGetTechSID(WORD* sid, DWORD timeout)
{
    return CallModem("VyxGetTechSID", timeout, {Out(sid)});
}

VYX_RCODE WINAPI VyxGetTechNID(WORD* nid, DWORD timeout)
{
    return CallModem("VyxGetTechNID", timeout, {Out(nid)});
}

// Two DWORDs from one request, so both belong to the same answer. Asking for them in separate
// calls could pair values taken at different moments.
VYX_RCODE WINAPI VyxGetTechFrame(DWORD* first, DWORD* second, DWORD timeout)
{
    return CallModem("VyxGetTechFrame", timeout, {Out(first), Out(second)});
}

VYX_RCODE WINAPI VyxGetECIO(WORD* ecio, DWORD timeout)
{
    return CallModem("VyxGetECIO", timeout, {Out(ecio)});
}

// The coordinates are signed, so positions either side of zero can be told apart. No scaling is
// applied here: the caller gets the modem's units. Latitude is first.
VYX_RCODE WINAPI VyxGetTechBSInfo(LONG* latitude, LONG* longitude, DWORD timeout)
{
    return CallModem("VyxGetTechBSInfo", timeout, {Out(latitude), Out(longitude)});
}

// SHORT and WORD have the same size, so the cast changes the type and not the bits. An answer of
// 0xFFFB is stored as it is and read by the caller as -5. VyxGetReceivePower does the same.
VYX_RCODE WINAPI VyxGetTransmitPower(SHORT* power, DWORD timeout)
{
    return CallModem("VyxGetTransmitPower", timeout, {Out(reinterpret_cast<WORD*>(power))});
}

VYX_RCODE WINAPI VyxGetReceivePower(SHORT* power, DWORD timeout)
{
    return CallModem("VyxGetReceivePower", timeout, {Out(reinterpret_cast<WORD*>(power))});
}

// LONG is accepted by Out directly, so a negative reading needs no cast, unlike the two power
// values.
VYX_RCODE WINAPI VyxGetTemperature(LONG* celsius, DWORD timeout)
{
    return CallModem("VyxGetTemperature", timeout, {Out(celsius)});
}

// The pointer keeps its own type, so the number of bytes stored follows from
// VYX_TYPE_TechBandClass. A change to that type's size would change this call with no edit here.
VYX_RCODE WINAPI VyxGetTechBandClass(VYX_TYPE_TechBandClass* bandClass, DWORD timeout)
{
    return CallModem("VyxGetTechBandClass", timeout, {Out(bandClass)});
}

VYX_RCODE WINAPI VyxGetTechPacketZone(WORD* zone, DWORD timeout)
{
    return CallModem("VyxGetTechPacketZone", timeout, {Out(zone)});
}

// The 88-byte record goes both ways, so its size and count fields should be set before the call
// and not left as whatever was in memory.
VYX_RCODE WINAPI VyxGetTechFinger(VYX_STRUCT_TechFinger* fingers, DWORD timeout)
{
    return CallModem("VyxGetTechFinger", timeout, {InOut(fingers, sizeof *fingers)});
}

VYX_RCODE WINAPI VyxGetTechActiveSet(VYX_STRUCT_TechActiveSet* activeSet, DWORD timeout)
{
    return CallModem("VyxGetTechActiveSet", timeout, {InOut(activeSet, sizeof *activeSet)});
}

// 18 WORDs, 36 bytes. The parameter is a bare pointer, so the caller's array has to be at least
// that long; the compiler will not catch a shorter one.
VYX_RCODE WINAPI VyxGetTechPppStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxGetTechPppStat", timeout, {OutRecord(counters, 18 * sizeof *counters)});
}

// Reads the same 36 bytes VyxGetTechPppStat fills. The pointer is not const, but the counters are
// marked as input and nothing is returned in them.
VYX_RCODE WINAPI VyxSetTechPppStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxSetTechPppStat", timeout, {InRecord(counters, 18 * sizeof *counters)});
}

// 19 WORDs, 38 bytes, one counter more than the PPP set. An array sized for those 18 would be
// overrun by two bytes.
VYX_RCODE WINAPI VyxGetTechRlpStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxGetTechRlpStat", timeout, {OutRecord(counters, 19 * sizeof *counters)});
}

VYX_RCODE WINAPI VyxSetTechRlpStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxSetTechRlpStat", timeout, {InRecord(counters, 19 * sizeof *counters)});
}

// These 17 counters are DWORDs, so the record is 68 bytes. sizeof *counters follows the parameter
// type, which is why the factor here counts entries and not bytes.
VYX_RCODE WINAPI VyxGetTechRlp33Stat(DWORD* counters, DWORD timeout)
{
    return CallModem("VyxGetTechRlp33Stat", timeout, {OutRecord(counters, 17 * sizeof *counters)});
}

VYX_RCODE WINAPI VyxSetTechRlp33Stat(DWORD* counters, DWORD timeout)
{
    return CallModem("VyxSetTechRlp33Stat", timeout, {InRecord(counters, 17 * sizeof *counters)});
}

// 8 WORDs, 16 bytes. The count appears again in VyxSetTechIcmpStat, and the two must be changed
// together; each of these counter pairs repeats its count in the same way.
VYX_RCODE WINAPI VyxGetTechIcmpStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxGetTechIcmpStat", timeout, {OutRecord(counters, 8 * sizeof *counters)});
}

VYX_RCODE WINAPI VyxSetTechIcmpStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxSetTechIcmpStat", timeout, {InRecord(counters, 8 * sizeof *counters)});
}

// 5 WORDs, 10 bytes.
VYX_RCODE WINAPI VyxGetTechIpStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxGetTechIpStat", timeout, {OutRecord(counters, 5 * sizeof *counters)});
}

VYX_RCODE WINAPI VyxSetTechIpStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxSetTechIpStat", timeout, {InRecord(counters, 5 * sizeof *counters)});
}

// 10 WORDs, 20 bytes, twice the IP set; the functions otherwise look alike, so check the factor
// when copying one.
VYX_RCODE WINAPI VyxGetTechTcpStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxGetTechTcpStat", timeout, {OutRecord(counters, 10 * sizeof *counters)});
}

VYX_RCODE WINAPI VyxSetTechTcpStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxSetTechTcpStat", timeout, {InRecord(counters, 10 * sizeof *counters)});
}

// 3 WORDs, 6 bytes, the shortest of the counter sets.
VYX_RCODE WINAPI VyxGetTechUdpStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxGetTechUdpStat", timeout, {OutRecord(counters, 3 * sizeof *counters)});
}

VYX_RCODE WINAPI VyxSetTechUdpStat(WORD* counters, DWORD timeout)
{
    return CallModem("VyxSetTechUdpStat", timeout, {InRecord(counters, 3 * sizeof *counters)});
}

VYX_RCODE WINAPI VyxGetTechErrorNumber(WORD* count, DWORD timeout)
{
    return CallModem("VyxGetTechErrorNumber", timeout, {Out(count)});
}

// Reads one entry by index, so walking the list means a call for each. VyxGetTechErrorNumber
// supplies the count, but it is a separate request and the number can have changed in between.
VYX_RCODE WINAPI VyxGetTechErrorStat(WORD index, BYTE* mark, BYTE* count, char* file, DWORD size, WORD* line,
                                     DWORD timeout)
{
    // mark and count are single bytes, so they are passed as records of length 1. Widening them to
    // WORD outputs would write a byte beyond each of the caller's variables.
    return CallModem("VyxGetTechErrorStat", timeout,
                     {In(index), OutRecord(mark, 1), OutRecord(count, 1), OutText(file, size), Out(line)});
}

// Mirrors the getter's order, but the two bytes go by value and the file name as terminated text,
// so no size is needed.
VYX_RCODE WINAPI VyxSetTechErrorStat(WORD index, BYTE mark, BYTE count, const char* file, WORD line, DWORD timeout)
{
    return CallModem("VyxSetTechErrorStat", timeout, {In(index), In(mark), In(count), InText(file), In(line)});
}

}  // extern "C"

// Options: answering, NAM and system selection, TTY, DTMF, locks and the
// voice-mail indicator

VYX_RCODE WINAPI VyxGetAnswerState(DWORD* state, DWORD timeout)
{
    // Defined after the extern "C" block has closed: this and the functions below have C linkage
    // if an earlier declaration gave it to them. A new export added down here needs such a
    // declaration.
    return CallModem("VyxGetAnswerState", timeout, {Out(state)});
}

// No timeout, although VyxGetAnswerState has one; hence the untimed call.
VYX_RCODE WINAPI VyxSetAnswerState(DWORD state)
{
    return CallModemUntimed("VyxSetAnswerState", {In(state)});
}

VYX_RCODE WINAPI VyxGetSelectNam(WORD* nam, DWORD timeout)
{
    return CallModem("VyxGetSelectNam", timeout, {Out(nam)});
}

VYX_RCODE WINAPI VyxSetSelectNam(WORD nam, DWORD timeout)
{
    return CallModem("VyxSetSelectNam", timeout, {In(nam)});
}

// Both outputs come from one request, count first.
VYX_RCODE WINAPI VyxGetNamInfo(WORD* count, WORD* second, DWORD timeout)
{
    return CallModem("VyxGetNamInfo", timeout, {Out(count), Out(second)});
}

// The date is text and is returned as the modem formats it; nothing here parses it.
VYX_RCODE WINAPI VyxGetProvisioningDate(WORD nam, char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxGetProvisioningDate", timeout, {In(nam), OutText(buffer, size)});
}

// Reads the number that VyxSetMobileDirNum writes, for the NAM given. VyxGetPhoneNumber takes no
// NAM.
VYX_RCODE WINAPI VyxGetMobileDirNum(WORD nam, char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxGetMobileDirNum", timeout, {In(nam), OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxGetTtyOption(WORD* option, DWORD timeout)
{
    return CallModem("VyxGetTtyOption", timeout, {Out(option)});
}

VYX_RCODE WINAPI VyxSetTtyOption(WORD option, DWORD timeout)
{
    return CallModem("VyxSetTtyOption", timeout, {In(option)});
}

VYX_RCODE WINAPI VyxGetDTMFMuteStatus(WORD* muted, DWORD timeout)
{
    return CallModem("VyxGetDTMFMuteStatus", timeout, {Out(muted)});
}

VYX_RCODE WINAPI VyxSetDTMFMuteStatus(WORD muted, DWORD timeout)
{
    return CallModem("VyxSetDTMFMuteStatus", timeout, {In(muted)});
}

VYX_RCODE WINAPI VyxGetAutoLock(WORD* mode, DWORD timeout)
{
    return CallModem("VyxGetAutoLock", timeout, {Out(mode)});
}

VYX_RCODE WINAPI VyxSetAutoLock(WORD mode, DWORD timeout)
{
    return CallModem("VyxSetAutoLock", timeout, {In(mode)});
}

// Three WORD outputs in a fixed order. VyxSetDTMFDuration sends them in the same order, and all
// three go out even if just one is to change.
VYX_RCODE WINAPI VyxGetDTMFDuration(WORD* d1, WORD* d2, WORD* d3, DWORD timeout)
{
    return CallModem("VyxGetDTMFDuration", timeout, {Out(d1), Out(d2), Out(d3)});
}

VYX_RCODE WINAPI VyxSetDTMFDuration(WORD d1, WORD d2, WORD d3, DWORD timeout)
{
    return CallModem("VyxSetDTMFDuration", timeout, {In(d1), In(d2), In(d3)});
}

// The old code comes before the new one. Both are const char*, so a swap compiles and would offer
// the new code as proof. The result has two parts, the return code and status, and a caller should
// look at both.
VYX_RCODE WINAPI VyxChangeLockPIN(const char* oldCode, const char* newCode, WORD* status, DWORD timeout)
{
    return CallModem("VyxChangeLockPIN", timeout, {InText(oldCode), InText(newCode), Out(status)});
}

VYX_RCODE WINAPI VyxClearVoicemail(DWORD timeout)
{
    return CallModem("VyxClearVoicemail", timeout, {});
}

VYX_RCODE WINAPI VyxPstGetSystemPref(WORD nam, WORD* pref, DWORD timeout)
{
    return CallModem("VyxPstGetSystemPref", timeout, {In(nam), Out(pref)});
}

// nam and pref are both WORDs going out, with the NAM first. Exchanging them would set some other
// NAM's preference without a compile error.
VYX_RCODE WINAPI VyxPstSetSystemPref(WORD nam, WORD pref, DWORD timeout)
{
    return CallModem("VyxPstSetSystemPref", timeout, {In(nam), In(pref)});
}


VYX_RCODE WINAPI VyxPstGetModemAutoPowerLock(WORD* mode, DWORD timeout)
{
    return CallModem("VyxPstGetModemAutoPowerLock", timeout, {Out(mode)});
}

VYX_RCODE WINAPI VyxPstSetModemAutoPowerLock(WORD mode, DWORD timeout)
{
    return CallModem("VyxPstSetModemAutoPowerLock", timeout, {In(mode)});
}

VYX_RCODE WINAPI VyxPstGetModemAccessLockCode(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetModemAccessLockCode", timeout, {OutText(buffer, size)});
}

// The code is text, so 0012 and 12 stay different. Setting it does not send a lock request; that
// is VyxPstSetModemAccessLock.
VYX_RCODE WINAPI VyxPstSetModemAccessLockCode(const char* code, DWORD timeout)
{
    return CallModem("VyxPstSetModemAccessLockCode", timeout, {InText(code)});
}

VYX_RCODE WINAPI VyxPstGetModemAccessLock(WORD* locked, DWORD timeout)
{
    return CallModem("VyxPstGetModemAccessLock", timeout, {Out(locked)});
}

VYX_RCODE WINAPI VyxPstSetModemAccessLock(WORD locked, DWORD timeout)
{
    return CallModem("VyxPstSetModemAccessLock", timeout, {In(locked)});
}

VYX_RCODE WINAPI VyxPstGetServProgCode(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetServProgCode", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxPstGetFieldServCode(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetFieldServCode", timeout, {OutText(buffer, size)});
}

// Two texts from one request, each followed by its own capacity. The buffers must not overlap,
// since each is an output in its own right.
VYX_RCODE WINAPI VyxPstGetWarDateCode(char* buffer1, DWORD size1, char* buffer2, DWORD size2, DWORD timeout)
{
    return CallModem("VyxPstGetWarDateCode", timeout, {OutText(buffer1, size1), OutText(buffer2, size2)});
}

VYX_RCODE WINAPI VyxPstGetOneTimeSubsidyLock(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxPstGetOneTimeSubsidyLock", timeout, {OutText(buffer, size)});
}

// A count returned by itself. The limit comes from VyxPstGetOTKSLMaxFailures in a second call, and
// comparing them is up to the caller.
VYX_RCODE WINAPI VyxPstGetOTKSLCounter(WORD* uses, DWORD timeout)
{
    return CallModem("VyxPstGetOTKSLCounter", timeout, {Out(uses)});
}

VYX_RCODE WINAPI VyxPstGetOTKSLMaxFailures(WORD* failures, DWORD timeout)
{
    return CallModem("VyxPstGetOTKSLMaxFailures", timeout, {Out(failures)});
}

VYX_RCODE WINAPI VyxPstGetSci(WORD* sci, DWORD timeout)
{
    return CallModem("VyxPstGetSci", timeout, {Out(sci)});
}

VYX_RCODE WINAPI VyxPstSetSci(WORD sci, DWORD timeout)
{
    return CallModem("VyxPstSetSci", timeout, {In(sci)});
}

// Read-only through these exports: there is no setter beside it, unlike the VyxPstGetSci pair
// above.
VYX_RCODE WINAPI VyxPstGetSpcChgEnabled(WORD* enabled, DWORD timeout)
{
    return CallModem("VyxPstGetSpcChgEnabled", timeout, {Out(enabled)});
}

VYX_RCODE WINAPI VyxPstGetPrefMode(WORD nam, WORD* value, DWORD timeout)
{
    return CallModem("VyxPstGetPrefMode", timeout, {In(nam), Out(value)});
}

// This preference belongs to one NAM, so the index is sent first. VyxPstSetMobCaiRev and
// VyxPstSetPrefRC below take no NAM.
VYX_RCODE WINAPI VyxPstSetPrefMode(WORD nam, WORD value, DWORD timeout)
{
    return CallModem("VyxPstSetPrefMode", timeout, {In(nam), In(value)});
}

VYX_RCODE WINAPI VyxPstGetMobCaiRev(WORD* value, DWORD timeout)
{
    return CallModem("VyxPstGetMobCaiRev", timeout, {Out(value)});
}

VYX_RCODE WINAPI VyxPstSetMobCaiRev(WORD value, DWORD timeout)
{
    return CallModem("VyxPstSetMobCaiRev", timeout, {In(value)});
}

VYX_RCODE WINAPI VyxPstGetPrefRC(WORD* value, DWORD timeout)
{
    return CallModem("VyxPstGetPrefRC", timeout, {Out(value)});
}

VYX_RCODE WINAPI VyxPstSetPrefRC(WORD value, DWORD timeout)
{
    return CallModem("VyxPstSetPrefRC", timeout, {In(value)});
}

VYX_RCODE WINAPI VyxPstGetEarPieceVolume(WORD* value, DWORD timeout)
{
    return CallModem("VyxPstGetEarPieceVolume", timeout, {Out(value)});
}

VYX_RCODE WINAPI VyxPstSetEarPieceVolume(WORD value, DWORD timeout)
{
    return CallModem("VyxPstSetEarPieceVolume", timeout, {In(value)});
}

VYX_RCODE WINAPI VyxPstGetKeyBeepVolume(WORD* value, DWORD timeout)
{
    return CallModem("VyxPstGetKeyBeepVolume", timeout, {Out(value)});
}

VYX_RCODE WINAPI VyxPstSetKeyBeepVolume(WORD value, DWORD timeout)
{
    return CallModem("VyxPstSetKeyBeepVolume", timeout, {In(value)});
}

// About pages and Return Info

static_assert(sizeof(VYX_ZJ_TEXT12) == 12 && sizeof(VYX_ZJ_FSN) == 20 && sizeof(VYX_ZJ_TEXT8) == 8 &&
                  sizeof(VYX_ZJ_VALUE8) == 8,
              "the vehicle modem's About blocks");

// The block is 12 bytes, as asserted above, and travels both ways, so it has to be set up before
// the call.
VYX_RCODE WINAPI VyxGetZjHwVersion(VYX_ZJ_TEXT12* block, DWORD timeout)
{
    return CallModem("VyxGetZjHwVersion", timeout, {InOut(block, sizeof *block)});
}

// Shares its block type with VyxGetZjFwVersion, so changing VYX_ZJ_TEXT92 affects both requests.
// The assertion above does not cover that type.
VYX_RCODE WINAPI VyxGetZjBootLoaderVersion(VYX_ZJ_TEXT92* block, DWORD timeout)
{
    return CallModem("VyxGetZjBootLoaderVersion", timeout, {InOut(block, sizeof *block)});
}

// The 20-byte block has a type of its own, so it cannot be confused with the text blocks at
// compile time.
VYX_RCODE WINAPI VyxGetZjFsn(VYX_ZJ_FSN* block, DWORD timeout)
{
    return CallModem("VyxGetZjFsn", timeout, {InOut(block, sizeof *block)});
}

VYX_RCODE WINAPI VyxGetZjBatchNumber(VYX_ZJ_TEXT8* block, DWORD timeout)
{
    return CallModem("VyxGetZjBatchNumber", timeout, {InOut(block, sizeof *block)});
}

// Its block is 8 bytes, the same size as the one for VyxGetZjBatchNumber but a different type.
// Size alone would not reveal a mix-up, while the parameter types do.
VYX_RCODE WINAPI VyxGetZjTestHistory(VYX_ZJ_VALUE8* block, DWORD timeout)
{
    return CallModem("VyxGetZjTestHistory", timeout, {InOut(block, sizeof *block)});
}

// Back to the buffer and capacity form, so unlike the block calls above the caller decides how
// much room there is.
VYX_RCODE WINAPI VyxGetTechHardwareVersion(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxGetTechHardwareVersion", timeout, {OutText(buffer, size)});
}

// Minutes here but seconds in VyxGetTotalCallDuration, going by the parameter names. Nothing is
// converted, so a caller comparing the two has to multiply this one by 60.
VYX_RCODE WINAPI VyxGetTotalUpTime(DWORD* minutes, DWORD timeout)
{
    return CallModem("VyxGetTotalUpTime", timeout, {Out(minutes)});
}

VYX_RCODE WINAPI VyxGetTotalCallDuration(DWORD* seconds, DWORD timeout)
{
    return CallModem("VyxGetTotalCallDuration", timeout, {Out(seconds)});
}

// The sum is 16 bits wide and is returned as reported; this layer computes and compares nothing.
VYX_RCODE WINAPI VyxGetPriChksum(WORD* sum, DWORD timeout)
{
    return CallModem("VyxGetPriChksum", timeout, {Out(sum)});
}
