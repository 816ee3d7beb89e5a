// Fetching the messages that wait in the modem into the Inbox: each is
// decoded, classified (text, page, voice mail, delivery acknowledgement,
// provisioning trigger, bootstrap message) and stored or dropped.
#include "SMSBox.h"

#include <string.h>

#include "VyxCdma1x.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "SMSBox";

namespace {

// GetNewSMS makes its buffer one byte longer than this, so a message of all 240 bytes still has a
// zero behind it.
const DWORD kUserDataSize = 240;
// The blank after a gateway sender must stand at index 0 to 47; a first blank further on means
// that the text names no sender.
const int kGatewaySenderLimit = 48;
const char kGatewayAddress[] = "6245";
const char kTriggerFile[] = "sms_trigger.txt";
enum { kLevelInfo = 2, kLevelError = 3 };

#define LOG(text) CUtility::LogMessage(text, kLogSource, kLevelInfo, __LINE__)
#define LOG1(text, value) CUtility::LogMessage(text, kLogSource, kLevelInfo, __LINE__, (int)(value))
#define LOG_ERROR1(text, value) CUtility::LogMessage(text, kLogSource, kLevelError, __LINE__, (int)(value))

// Text from the network or a file goes into the log as it is, never as a
// format: its "%" are doubled.
void LogWith(LPCSTR lpszPrefix, const CString& strOutside, int nLevel, int nLine)
{
    // The copy is doubled, not the caller's text: "50% off" goes to the logger as "50%% off" and
    // comes out as it arrived.
    CString text(strOutside);
    text.Replace("%", "%%");
    CUtility::LogMessage(CString(lpszPrefix) + text, kLogSource, nLevel, nLine);
}

// A zero-terminated text of a fixed record field, never read past the field.
CString FieldText(const char* pField, size_t nSize)
{
    return CString(pField, (int)strnlen(pField, nSize));
}

int Bcd(BYTE value)
{
    return CUtility::BcdToInt(value);
}

// The message centre's stamp: every byte, the year too, is BCD.
CTime StampOf(const BYTE stamp[6])
{
    // In BCD the byte 0x59 means 59 minutes; read as a plain number it would be 89. The year byte
    // counts from 2000, so 0x24 gives 2024.
    return CTime(2000 + Bcd(stamp[0]), Bcd(stamp[1]), Bcd(stamp[2]), Bcd(stamp[3]), Bcd(stamp[4]),
                 Bcd(stamp[5]));
}

// Without the program data this gives -1, which matches neither carrier test in HandleMessage, so
// messages take the ordinary path.
int CarrierId()
{
    return g_pAppData ? g_pAppData->m_prefs.m_pri.m_nCarrierId : -1;
}

BOOL ProvisioningOn()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bDataProvisioning;
}

// An empty number and a failed lookup both give an empty name, so the callers need only test
// IsEmpty.
CString CallerName(const CString& strNumber)
{
    CString name;
    if (strNumber.IsEmpty() || !CUtility::LookupContactName(strNumber, name, "", TRUE))
        return CString();
    return name;
}

// The host of an http or https address ("" for any other, or for one
// whose host is not a plain name), without user information or port. The
// authority ends at the first "/", "?", "#" or backslash, as browsers and
// WinInet read it, so that "http://a\@b/" names "a", not "b".
CString HttpHost(const CString& strAddress)
{
    // The whole address is lowered first, so the scheme is found in either case and the host comes
    // back in lower case. FollowServer compares hosts exactly and depends on this.
    CString lower(strAddress);
    lower.MakeLower();
    int start;
    if (lower.Find("http://") == 0)
        start = 7;
    else if (lower.Find("https://") == 0)
        start = 8;
    else
        return CString();
    CString rest = lower.Mid(start);
    int end = rest.FindOneOf("/?#\\");
    if (end >= 0)
        rest = rest.Left(end);
    // The last "@" ends the user information. It is looked for only after the path is cut off, so
    // an "@" in a path or query cannot move the host.
    int at = rest.ReverseFind('@');
    if (at >= 0)
        rest = rest.Mid(at + 1);
    // "host:8080" and "host:" both give "host", while "host:80a" gives "". A bracketed IPv6
    // address is refused here too, because what follows its first colon is not all digits.
    int colon = rest.Find(':');
    if (colon >= 0) {
        CString port = rest.Mid(colon + 1);
        rest = rest.Left(colon);
        if (port.SpanIncluding("0123456789") != port)
            return CString();
    }
    if (rest.IsEmpty() || rest.SpanIncluding("abcdefghijklmnopqrstuvwxyz0123456789.-") != rest)
        return CString();
    return rest;
}

}  // namespace

// Takes the waiting messages one by one through HandleMessage, then saves, announces and redraws
// once for the whole fetch. A failed status call or retrieval ends it at once with FALSE.
BOOL CSMSBox::GetNewSMS(BOOL bStartup)
{
    DWORD timeout = g_pAppData ? g_pAppData->m_nApiTimeout : 5000;
    VYX_STRUCT_SMS_Status status;
    memset(&status, 0, sizeof status);
    status.dwSize = sizeof status;
    VYX_RCODE rc = VyxGetSMSMessageStatus(&status, timeout);
    if (rc != 0) {
        LOG_ERROR1("Get Retreive Msg Status Failed! %i", rc);
        return FALSE;
    }
    // bAdded means that the store changed, so it must be saved and its unread messages counted.
    // bNew is wider: a voice mail notice or a page sets it even when nothing is stored, and it is
    // what the caller gets back.
    BOOL bAdded = FALSE, bNew = FALSE;
    // A modem that keeps reporting one more message must not hold the
    // window: this fetch takes what waited when it began, and the next
    // notification brings the rest.
    DWORD nWaiting = status.dwWaiting + status.dwCount2 + status.dwCount3;
    // The test also protects the countdown below: --nWaiting on zero would wrap to 4294967295 and
    // remove the limit.
    if (nWaiting != 0) {
        VYX_STRUCT_SMS_RetrieveSms record;
        memset(&record, 0, sizeof record);
        record.dwSize = sizeof record;
        BYTE data[kUserDataSize + 1];
        // One object serves the whole fetch, so HandleMessage must set every field that differs
        // between messages. A field it left out would carry the value of the message before.
        CSMSMessage message;
        do {
            // The record comes back with the last message's length in it.
            record.pUserData = reinterpret_cast<char*>(data);
            record.dwUserDataLength = kUserDataSize;
            // A short message must be followed by zeros, not by the tail of a longer one before
            // it.
            memset(data, 0, sizeof data);
            rc = VyxRetrieveSMSMessage(&record, timeout);
            if (rc != 0) {
                LOG_ERROR1("Get SMS Msg Failed (%i)!", rc);
                return FALSE;
            }
            // The length comes from outside and is used for every later read of data, so it may
            // not exceed what the buffer holds.
            if (record.dwUserDataLength > kUserDataSize)
                record.dwUserDataLength = kUserDataSize;
            // With three waiting, nWaiting goes 2, 1, 0 and the third pass is the last.
            // dwRemaining is tested first, so the loop ends sooner when the modem has nothing
            // more.
            HandleMessage(record, data, message, bStartup, bAdded, bNew);
        } while (record.dwRemaining != 0 && --nWaiting != 0);
    }
    if (bAdded)
        Save();
    if (bAdded) {
        LOG("new SMS received");
        Host().ShowInboxPage();
        // The count covers the whole Inbox, not just this fetch: two old unread messages and one
        // new one are announced as three.
        int unread = 0;
        CountUnread(&unread, NULL);
        CString text, format;
        if (unread == 1)
            text.LoadString(IDS_SMS_ONE_NEW);
        else if (format.LoadString(IDS_SMS_NEW_COUNT))
            text.Format(format, unread);
        Host().ShowNewMessages(text);
    } else if (bNew) {
        if (bStartup)
            LOG("true oninit");
    } else {
        LOG("false == bNewMsg");
    }
    // This runs even when nothing arrived; only the alert depends on startup or on a stored
    // message.
    NotifyChange(bStartup || bAdded);
    return bNew;
}

// Unwanted teleservices and voice mail are dealt with first, then the message is filled in, then
// one branch decides its fate. The order of the branches matters: acknowledgements leave before
// the type test that would drop them, and duplicates leave before the provisioning branches, so a
// repeated trigger does not start provisioning a second time.
void CSMSBox::HandleMessage(VYX_STRUCT_SMS_RetrieveSms& record, const BYTE* pData, CSMSMessage& message,
                            BOOL bStartup, BOOL& bAdded, BOOL& bNew)
{
    ISmsHost& host = Host();
    DWORD length = record.dwUserDataLength;
    CString text = CUtility::WideToAnsi((int)record.dwEncoding, pData, (int)length);
    DWORD teleservice = record.dwTeleservice;
    LOG1("SMS received, TS(%i)", teleservice);
    // Teleservices 0, 1, 2, 4, 5 and 7 get past this test.
    if (teleservice == 3 || teleservice == 6 || teleservice > 7) {
        LOG1("SMS Discarded (TS 0x%x", teleservice);
        return;
    }
    CString callback = FieldText(record.szCallback, sizeof record.szCallback);
    // A voice mail notice updates the preferences and the windows and normally ends here. With SMS
    // debugging on it goes on through the rest of the method like a text message.
    if (teleservice == 2 || teleservice == 4) {
        if (g_pAppData) {
            GlobalPrefs& global = g_pAppData->m_prefs.m_global;
            global.m_nVoiceMailWaiting = CUtility::LeadingNumber(
                FieldText(record.szVoiceMailCount, sizeof record.szVoiceMailCount));
            global.m_nVoiceMailWaiting2 = 0;
        }
        CString voiceText = FieldText(reinterpret_cast<const char*>(pData), length);
        if (g_pAppData) {
            // The call-back number is kept so that a caller-name lookup
            // shows it as the voice mail.
            g_pAppData->m_prefs.m_global.m_strRunTime1 = voiceText;
            g_pAppData->m_prefs.m_global.m_strRunTime2 = callback;
        }
        if (host.UpdateVoiceMail(voiceText, callback, bStartup))
            bNew = TRUE;
        if (!host.IsSmsDebug())
            return;
    }

    // Two identifiers are kept. The network's, cut to 16 bits (0x12345 becomes 0x2345), goes into
    // m_nOrigMsgId and later matches acknowledgements; m_nMsgId gets a free one of this store,
    // since the network's may repeat.
    DWORD msgId = record.dwMessageId & 0xFFFF;
    message.m_nOrigMsgId = msgId;
    message.m_nMsgId = GetNewId();
    message.m_timeStamp = StampOf(record.bTimeStamp);
    message.m_nTeleservice = teleservice;
    message.m_nPriority = record.dwPriority;
    message.m_strCallback = callback;
    message.m_strCallbackName = CallerName(callback);
    if (!message.m_strCallbackName.IsEmpty())
        LOG("Callback field override exists");

    CString from = FieldText(record.szAddress, sizeof record.szAddress);
    if (from == kGatewayAddress && g_pAppData && g_pAppData->m_prefs.m_pri.m_nEmailMessaging) {
        // Mail through the gateway: "<sender> <text>". Without a sender
        // the message names none, never the one before it.
        int blank = text.Find(' ');
        from.Empty();
        // "ann Lunch?" has its blank at 3, giving the sender "ann" and the text "Lunch?". A blank
        // at 0 leaves the sender empty and is itself removed.
        if (blank >= 0 && blank < kGatewaySenderLimit) {
            from = text.Left(blank);
            text = text.Mid(blank + 1);
        }
    }
    message.m_strFrom = from;
    message.m_strFromName = CallerName(from);
    if (!message.m_strFromName.IsEmpty())
        LOG("SMS From field override exists");
    // Carriage returns go first, so that a "\r\n" already there does not become "\r\r\n". A lone
    // "\r" is lost.
    text.Remove('\r');
    text.Replace("\n", "\r\n");
    message.m_strText = text + GetSmsHeaderDebugText(record, msgId);

    // An acknowledgement belongs to a sent message, so it goes to the Outbox under the network's
    // identifier. It is shown in the Inbox only when SMS debugging is on.
    if (record.dwMessageType == 4) {
        if (g_pAppData && g_pAppData->m_pOutbox)
            g_pAppData->m_pOutbox->DeliveryAck(msgId, message, message.m_timeStamp);
        if (host.IsSmsDebug())
            AddReceived(message, bAdded, bNew);
    } else if (record.dwMessageType != 1) {
        LOG1("SMS Discarded (Type 0x%x", record.dwMessageType);
    } else if (IsDuplicate(message)) {
        LOG1("SMS Discarded (ID: %i)", message.m_nOrigMsgId);
    } else if (teleservice == 7 && record.dwEncoding == 0) {
        // With provisioning off the message is dropped. With it on, carrier 2 lets HandleTrigger
        // act and decide on storing; for other carriers it is stored as it is.
        LOG("WAP SMS received");
        if (!ProvisioningOn())
            LOG1("SMS Discarded (TS 0x%x", teleservice);
        else if (CarrierId() != 2)
            AddReceived(message, bAdded, bNew);
        else if (HandleTrigger(pData, length))
            AddReceived(message, bAdded, bNew);
    } else if (ProvisioningOn() && CarrierId() == 5) {
        // Text that is not a bootstrap message is stored as usual. A bootstrap message is acted
        // on, and ProcessBootstrapSms decides whether it is also shown.
        CBootstrapFields fields;
        if (IsBootstrapSms(message.m_strText, fields) != 1) {
            LOG("This is NOT a Bootstrap SMS");
            AddReceived(message, bAdded, bNew);
        } else if (ProcessBootstrapSms(fields)) {
            AddReceived(message, bAdded, bNew);
        }
    } else {
        AddReceived(message, bAdded, bNew);
    }
    // This stands outside the branches, so a page raises its alert whether or not it was stored,
    // and GetNewSMS then returns TRUE even with bAdded still FALSE.
    if (teleservice == 0) {
        bNew = TRUE;
        host.ShowPageAlert(callback);
    }
}

// HandleMessage stores through this method alone, so that the flags which make GetNewSMS save and
// announce are set with each stored message.
void CSMSBox::AddReceived(CSMSMessage& message, BOOL& bAdded, BOOL& bNew)
{
    AddOrUpdate(message, CSMSMessage::kUnread);
    CUtility::LogMessage("SMS Added (ID: %i, OrigID: %u)", kLogSource, kLevelInfo, __LINE__,
                         (int)message.m_nMsgId, (int)message.m_nOrigMsgId);
    bAdded = TRUE;
    bNew = TRUE;
}

// Whatever the trigger's outcome, the fetch goes on: the messages around
// it are saved and announced as any others.
BOOL CSMSBox::HandleTrigger(const BYTE* pData, DWORD nLength)
{
    LOG("IOTA SMS Trigger received");
    LOG("Calling PSA_SMS_Build()");
    // Only the DONE result leads to a launch. The other results go on to the trigger file and the
    // Inbox decision.
    int built = m_PSA_SMS.PSA_SMS_Build(pData, nLength);
    if (built == CPsaSms::VYX_PSA_SMS_OK) {
        LOG("PSA_SMS_Build: VYX_PSA_SMS_OK");
    } else if (built == CPsaSms::VYX_PSA_SMS_DONE) {
        LOG("PSA_SMS_Build: VYX_PSA_SMS_DONE");
        // The text is taken into a local buffer before ClearSettings, so the server check and the
        // launch below do not depend on what the clearing leaves.
        char trigger[CPsaSms::kTriggerBufferSize] = "";
        if (!m_PSA_SMS.PSA_SMS_GetTrigger(trigger, sizeof trigger)) {
            LOG("PSA_SMS_GetTrigger Failed");
            return FALSE;
        }
        LogWith("PSA_SMS_GetTrigger: ", trigger, kLevelInfo, __LINE__);
        m_PSA_SMS.ClearSettings();
        LOG("m_PSA_SMS.ClearSettings()");
        // The server is checked first, so a refused address never reaches LaunchIOTA. Any launch
        // result but 1 counts as a refusal, and both cases return before the trigger file is
        // written.
        if (!FollowServer(trigger) || Host().LaunchIOTA(trigger) != 1) {
            LOG("IOTA SMS disregarded.");
            return FALSE;
        }
        LOG("IOTA SMS processing...");
    } else if (built == CPsaSms::VYX_PSA_SMS_FAIL) {
        LOG("PSA_SMS_Build: VYX_PSA_SMS_FAIL");
        m_PSA_SMS.ClearSettings();
        LOG("m_PSA_SMS.ClearSettings()");
    } else {
        LOG("PSA_SMS_Build: UNKNOWN RC");
    }

    // The bytes of this message only, not what an earlier one left behind.
    CString path = (g_pAppData ? g_pAppData->m_strAppDir : CString()) + kTriggerFile;
    // CREATE_ALWAYS empties an older, perhaps longer file first. A file that cannot be opened is
    // only logged; the Inbox decision below is made all the same.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        LogWith("Unable to load ", path, kLevelError, __LINE__);
    } else {
        DWORD written;
        WriteFile(file, pData, nLength, &written, NULL);
        CloseHandle(file);
    }
    if (Host().IsDebugSwitch() || Host().IsAdvancedItems()) {
        LOG("IOTA SMS added to Inbox.");
        return TRUE;
    }
    LOG("IOTA SMS not added to Inbox.");
    return FALSE;
}

CBootstrapFields::CBootstrapFields()
{
    // Only the flags need clearing, since the strings start out empty.
    memset(m_bPresent, 0, sizeof m_bPresent);
}

// Case matters: 'A' is 0, 'W' is 22, 'Z' is 25, 'a' is 26 and 'z' is 51. Any other character gives
// -1, which must be tested before it is used as an index.
int CBootstrapFields::IndexOf(char chLetter)
{
    if (chLetter >= 'A' && chLetter <= 'Z')
        return chLetter - 'A';
    if (chLetter >= 'a' && chLetter <= 'z')
        return 26 + chLetter - 'a';
    return -1;
}

// Returns 1 for a bootstrap message and 8 for any other text, so callers must compare with 1 and
// not test for nonzero.
int CSMSBox::IsBootstrapSms(const CString& strText, CBootstrapFields& fields)
{
    const int kNotBootstrap = 8;
    if (strText.GetLength() < 5)
        return kNotBootstrap;
    CString text(strText);
    // The trim can leave fewer than five characters, but such a text fails the comparison below,
    // so SetAt(4) has a character to replace.
    text.Trim(' ');
    if (text.Left(5).CompareNoCase("//pp ") != 0) {
        LOG("This is NOT a bootstrap SMS");
        return kNotBootstrap;
    }
    // Turning the blank into a separator lets the loop treat the first field like the rest. "//pp
    // Ap;Wx;" becomes "//pp;Ap;Wx;", with separators at 4, 7 and 10, giving "p" for A and "x" for
    // W.
    text.SetAt(4, ';');
    int start = 4;
    // A field counts only when a ";" closes it, so text after the last one is ignored. Empty
    // fields and those without a leading letter are skipped, and a repeated letter keeps its last
    // value.
    for (int end; (end = text.Find(';', start + 1)) >= 0; start = end) {
        CString field = text.Mid(start + 1, end - start - 1);
        int index = field.IsEmpty() ? -1 : CBootstrapFields::IndexOf(field[0]);
        if (index < 0)
            continue;
        fields.m_bPresent[index] = TRUE;
        fields.m_strValue[index] = field.Mid(1);
    }
    return 1;
}

// The result says only whether the message is to be stored. It depends on the two host switches,
// not on the operation or on its success.
int CSMSBox::ProcessBootstrapSms(const CBootstrapFields& fields)
{
    // A missing field reads as an empty string, so a message without an A field ends in the
    // unknown branch.
    CString op = fields.m_strValue[CBootstrapFields::IndexOf('A')];
    if (op.CompareNoCase("p") == 0) {
        LOG("Op Code: p - provision");
        CString server = fields.m_strValue[CBootstrapFields::IndexOf('W')];
        if (FollowServer(server) && Host().LaunchIOTA(server) == 1)
            LOG("IOTA SMS processing...");
        else
            LOG("IOTA SMS disregarded.");
    } else if (op.CompareNoCase("r") == 0) {
        LOG("Op Code: r - reset");
    } else {
        CUtility::LogMessage("Op Code: unknown", kLogSource, kLevelError, __LINE__);
    }
    if (Host().IsDebugSwitch() || Host().IsAdvancedItems()) {
        LOG("Add Bootstrap SMS to Inbox");
        return 1;
    }
    LOG("Do NOT add Bootstrap SMS to Inbox");
    return 0;
}

// A message may only send the program to a web server, and to the
// program's own provisioning host when its settings name one.
BOOL CSMSBox::FollowServer(const CString& strServer)
{
    CString host = HttpHost(strServer);
    CString own = HttpHost(Host().GetProvisioningServer());
    // The setting may be a bare host name, for which HttpHost gives "". It is then used as it
    // stands and lowered to match the form of host.
    if (own.IsEmpty())
        own = Host().GetProvisioningServer();
    own.MakeLower();
    // The hosts must be equal: with "a.b" set, "x.a.b" is refused. With no setting, any http or
    // https host passes.
    if (!host.IsEmpty() && (own.IsEmpty() || host == own))
        return TRUE;
    LogWith("Provisioning server from SMS ignored: ", host.IsEmpty() ? CString("(not http)") : host, kLevelError,
            __LINE__);
    return FALSE;
}

CString CSMSBox::GetSmsHeaderDebugText(const VYX_STRUCT_SMS_RetrieveSms& r, DWORD nMsgId)
{
    if (!Host().IsAdvancedItems() && !Host().IsSmsDebug())
        return CString();
    struct Line {
        const char* format;
        DWORD value;
    };
    // The numbers are split into groups so that the text fields can be printed between them. Every
    // value is widened to DWORD, so one format call serves them all.
    const Line numbers1[] = {
        {"Message ID      : %X", nMsgId},
        {"Message Category: %X", r.dwCategory},
        {"TeleService     : %X", r.dwTeleservice},
    };
    const Line numbers2[] = {
        {"Priority        : %X", r.dwPriority},      {"Privacy         : %X", r.dwPrivacy},
        {"Language        : %X", r.dwLanguage},      {"Service Category: %X", r.wServiceCategory},
        {"User ACK Request: %X", r.bUserAck},        {"DAK Request     : %X", r.bDeliveryAck},
        {"User Response   : %X", r.bUserResponse},
    };
    const Line numbers3[] = {
        {"Addr Digit Mode : %X", r.bDigitMode}, {"Addr Num Mode   : %X", r.bNumberMode},
        {"Addr Num Type   : %X", r.bNumberType}, {"Addr Num Plan   : %X", r.bNumberingPlan},
        {"Addr Length     : %X", r.bAddressLength},
    };
    const Line numbers4[] = {
        {"SubType         : %X", r.bSubaddressType},
        {"SubOdd          : %X", r.bSubaddressOdd},
        {"SubLen          : %X", r.bSubaddressLength},
    };
    const Line numbers5[] = {
        {"Delivery Alert  : %X", r.bDeliveryAlert},
        {"Msg ID Type     : %X", r.dwMessageType},
        {"Data Encoding   : %X", r.dwEncoding},
        {"TL Ack Request  : %X", r.bTlAckRequest},
    };
    CString text = "\r\n\r\n      *** SMS Header Debug Info (values in Hex) ***\r\n\r\n";
    // The count is passed by hand below, so a line added to a table needs its count raised too, or
    // it is not printed.
    auto add = [&text](const Line* lines, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            CString line;
            line.Format(lines[i].format, (unsigned)lines[i].value);
            text += line + "\r\n";
        }
    };
    // Network text is joined on, not formatted, so a "%" in it has no effect.
    auto addText = [&text](const char* label, const CString& value) { text += label + value + "\r\n"; };
    add(numbers1, 3);
    CString stamp;
    // The stamp is BCD, so %X prints its decimal digits: 0x24 shows as 24, and 0x05 as 5.
    stamp.Format("TimeStamp       : %X/%X/%X %X:%X:%X", r.bTimeStamp[0], r.bTimeStamp[1], r.bTimeStamp[2],
                 r.bTimeStamp[3], r.bTimeStamp[4], r.bTimeStamp[5]);
    text += stamp + "\r\n";
    CString callbackLength;
    callbackLength.Format("CallBack Length : %X", r.bCallbackLength);
    text += callbackLength + "\r\n";
    addText("CallBack #      : ", FieldText(r.szCallback, sizeof r.szCallback));
    add(numbers2, 7);
    addText("Number of Mesgs : ", FieldText(r.szVoiceMailCount, sizeof r.szVoiceMailCount));
    add(numbers3, 5);
    addText("Address         : ", FieldText(r.szAddress, sizeof r.szAddress));
    add(numbers4, 3);
    addText("SubAddress      : ", FieldText(r.szSubaddress, sizeof r.szSubaddress));
    add(numbers5, 4);
    return text;
}
