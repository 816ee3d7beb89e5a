// The firmware road talks to the card's boot loader: AT, AT!BOOT, the flash
// range, the erase, then the image in numbered 1029-byte blocks, each
// acknowledged, an end block and a reset. The PRL road goes through the
// modem library. Every step posts its status first, so the dialog shows
// what was being tried when a step fails.
#include "PstUpgrade.h"

#include <time.h>

#include <vector>

#include "AppData.h"
#include "mainwnd/DlgKetrel.h"
#include "session/ObjConnMgr.h"
#include "PumpMessages.h"
#include "RegHelper.h"
#include "ShuttingDown.h"
#include "UpgradeFormat.h"
#include "UpgradeMessages.h"
#include "Utility.h"
#include "VyxCdma1x.h"

namespace {

// Drives a firmware or PRL download from one calling thread that keeps pumping window messages
// while it waits. DownloadFirmware owns the image file and the port, and RunFirmwareSteps holds
// the boot loader dialogue within that lifetime, handing the image to SendImage. The port's reader
// and this thread share m_receiveBuffer; m_bDataReady says whose turn it is, so either side stores
// the flag last. PostStatus uses a single status cell, so a posted value has to be read before the
// next one is written. DownloadPrl needs no port: it checks the file, gets the modem unlocked and
// leaves the rest to WritePrl.
const char kLogSource[] = "PstUpgrade";
const char kResetLogSource[] = "DlgProvision";
const int kLogMedium = 1;
const int kLogHigh = 2;
const int kLogError = 3;

const DWORD kFlashStart = 0x20000;
const DWORD kFlashLast = 0x17FFFF;
const DWORD kEndMargin = 0x800;
const DWORD kBytesPerStep = 102400;
const DWORD kBlockReplySeconds = 10;
const int kMaxRepeats = 5;
const BYTE kAck = 0x06;
const BYTE kNak = 0x15;
const DWORD kPrlCallTimeout = 5000;
const DWORD kMaxPrlBytes = 0xFFFF;
const int kMslLength = 6;
const char kDeviceId[] = "CORVANE-LINKORA_VESTA-5A3C";
const char kModemDescription[] = "Corvane ZJ Series Modem";

// The modem's code never stays in memory longer than it is needed.
void Wipe(CString& strText)
{
    int nLength = strText.GetLength();
    if (nLength) {
        // The characters are overwritten before the buffer is given up, since Empty alone would
        // free the memory with the digits still in it. SecureZeroMemory is used because a compiler
        // may drop a plain memset on memory that is not read again. An empty string is skipped, so
        // wiping twice does no harm.
        LPSTR p = strText.GetBuffer(nLength);
        SecureZeroMemory(p, (SIZE_T)nLength);
        strText.ReleaseBuffer(0);
    }
    strText.Empty();
}

// The main window's service code prompt and the connection manager.
class CProgramPrlHost : public IPrlUpgradeHost {
public:
    bool PromptMslUnlock() override
    {
        CDlgKetrel* pMain = g_pDlgKetrel;
        return pMain && pMain->PromptMslUnlock();
    }
    void OnModemReset() override
    {
        CObjConnMgr* pConnMgr = g_pConnMgr;
        if (pConnMgr && !IsShuttingDown())
            pConnMgr->SetConnState(0, -1, NULL);
    }
};

HANDLE OpenForReading(LPCSTR lpszPath)
{
    return CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
}

// Up to nMax bytes from the start of the file; empty when it cannot be read.
std::vector<BYTE> ReadHead(LPCSTR lpszPath, DWORD nMax)
{
    std::vector<BYTE> head;
    HANDLE hFile = OpenForReading(lpszPath);
    if (hFile == INVALID_HANDLE_VALUE)
        return head;
    head.resize(nMax);
    DWORD nRead = 0;
    if (!ReadFile(hFile, head.data(), nMax, &nRead, NULL))
        nRead = 0;
    // Cut to what was read: a short file gives fewer bytes and a failed read none, so the size the
    // callers pass on is the true one.
    head.resize(nRead);
    CloseHandle(hFile);
    return head;
}

}  // namespace

CPstUpgrade::CPstUpgrade()
{
    memset(m_sendBuffer, 0, sizeof m_sendBuffer);
    memset(m_receiveBuffer, 0, sizeof m_receiveBuffer);
}

CPstUpgrade::~CPstUpgrade()
{
    if (m_pPort)
        m_pPort->Close();
}

IPrlUpgradeHost& CPstUpgrade::Host()
{
    // Built on first use and shared by all instances. A host given through SetHost takes its place
    // and is not deleted here.
    static CProgramPrlHost programHost;
    return m_pHost ? *m_pHost : programHost;
}

CString CPstUpgrade::ReadImageVersion(LPCSTR lpszPath)
{
    std::vector<BYTE> head = ReadHead(lpszPath, (DWORD)upgrade::kImageHeadBytes);
    return upgrade::ReadRelease(head.data(), head.size()).c_str();
}

CString CPstUpgrade::ReadPrlId(LPCSTR lpszPath)
{
    std::vector<BYTE> head = ReadHead(lpszPath, 4);
    return upgrade::ReadPrlId(head.data(), head.size()).c_str();
}

CString CPstUpgrade::FindModemPort(int nOsCode)
{
    CString strPort;
    CRegHelper reg(0);
    char value[256];
    // The registry places are tried in a fixed order and a later hit overwrites an earlier one, so
    // the ENUM\MF value read last wins for every Windows code. With no hit the result is the bare
    // device prefix, not an empty string.
    bool bNt4 = nOsCode == 4 || nOsCode == 351;
    if (bNt4) {
        CString strModemKey;
        if (CUtility::FindModemKey(strModemKey, kModemDescription) &&
            reg.GetString(strModemKey, "Driver", value, sizeof value)) {
            // The modem key's Driver value names a subkey of Class, and AttachedTo in that subkey
            // holds the port; value serves for both reads, so the path is built before the second.
            CString strClassKey = CString("SYSTEM\\CurrentControlSet\\Control\\Class\\") + value;
            CUtility::LogMessage(strClassKey, kLogSource, kLogMedium, __LINE__);
            if (reg.GetString(strClassKey, "AttachedTo", value, sizeof value)) {
                strPort = value;
                CUtility::LogMessage("Portname: " + strPort, kLogSource, kLogMedium, __LINE__);
            }
        }
    }
    CString strKey;
    if (bNt4 || nOsCode == 5 || nOsCode == 51) {
        strKey.Format("System\\CurrentControlSet\\enum\\mf\\pcmcia#%s\\1#child0000\\Device Parameters", kDeviceId);
        if (reg.GetString(strKey, "Portname", value, sizeof value))
            strPort = value;
    }
    strKey.Format("ENUM\\MF\\CHILD0000\\PCMCIA&%s&0", kDeviceId);
    if (reg.GetString(strKey, "Portname", value, sizeof value))
        strPort = value;
    CString strName = "\\\\.\\" + strPort;
    CUtility::LogMessage("GetPort:" + strName, kLogSource, kLogMedium, __LINE__);
    return strName;
}

void CPstUpgrade::OnPortData(const BYTE* pData, DWORD nCount)
{
    // The buffer has 2048 bytes and a chunk at most 2047, which leaves room for the zero that
    // strstr needs; bytes beyond that are dropped.
    if (nCount > kMaxChunk)
        nCount = kMaxChunk;
    memcpy(m_receiveBuffer, pData, nCount);
    m_receiveBuffer[nCount] = 0;
    // Stored last, with release order: a thread that sees the flag set also sees the whole chunk
    // and its closing zero. Until the flag is taken back, CanTakePortData tells the reader to hold
    // off.
    m_bDataReady.store(1, std::memory_order_release);
}

// Takes back a chunk the reader handed over; while none is handed over the
// reader may be filling the buffer, so it is left alone.
void CPstUpgrade::EmptyReceiveBuffer()
{
    if (m_bDataReady.load(std::memory_order_acquire)) {
        m_receiveBuffer[0] = 0;
        m_bDataReady.store(0, std::memory_order_release);
    }
}

void CPstUpgrade::PostStatus(LONG nStatus, UINT nMessage)
{
    // The message carries the address of m_nStatus, not its value. The pause and the pump let the
    // window handle it before the next call overwrites the cell, and this object has to live until
    // then.
    m_nStatus = nStatus;
    ::PostMessageA(m_hWnd, nMessage, 0, (LPARAM)&m_nStatus);
    Sleep(10);
    PumpWaitingMessages();
}

DWORD CPstUpgrade::Seconds(DWORD dwSeconds) const
{
    // A cap only shortens: with a cap of 2, a wait of 60 seconds becomes 2 and a wait of 1 stays
    // 1. A cap of 0 changes nothing.
    return m_dwWaitCap && dwSeconds > m_dwWaitCap ? m_dwWaitCap : dwSeconds;
}

bool CPstUpgrade::WaitForReply(LPCSTR lpszText, DWORD dwSeconds)
{
    // Whole seconds are counted and the test below asks for a later one, so a wait of 1 second
    // lasts between one and two: begun at 100.9, the deadline is 101 and the loop ends at 102.
    time_t deadline = time(NULL) + (time_t)Seconds(dwSeconds);
    bool bFound = false;
    for (;;) {
        PumpWaitingMessages();
        if (m_bDataReady.load(std::memory_order_acquire)) {
            bFound = strstr((const char*)m_receiveBuffer, lpszText) != NULL;
            // Given back only after the search, because the reader may refill the buffer from here
            // on.
            m_bDataReady.store(0, std::memory_order_release);
        }
        if (time(NULL) > deadline)
            return bFound;
        if (!bFound) {
            // Posted under both message numbers, since this wait does not know which download the
            // window follows. Their pauses also space the polls by about 25 ms or more.
            PostStatus(StatusPending, UM_PRL_PENDING);
            PostStatus(StatusPending, UM_FW_PENDING);
        }
        Sleep(5);
        if (bFound)
            return true;
    }
}

BYTE CPstUpgrade::WaitForBlockReply()
{
    DWORD dwStart = GetTickCount();
    DWORD dwLimit = Seconds(kBlockReplySeconds) * 1000;
    for (;;) {
        PumpWaitingMessages();
        if (m_bDataReady.load(std::memory_order_acquire)) {
            // Only the first byte of a chunk counts; a chunk that begins with anything else is
            // thrown away and the wait goes on.
            BYTE first = m_receiveBuffer[0];
            m_bDataReady.store(0, std::memory_order_release);
            if (first == kAck || first == kNak)
                return first;
        }
        // The unsigned difference stays right when GetTickCount wraps around to 0.
        if (GetTickCount() - dwStart >= dwLimit)
            return 0;
        Sleep(1);
    }
}

bool CPstUpgrade::SendText(LPCSTR lpszText)
{
    size_t nLength = strlen(lpszText);
    // The closing zero is copied but not sent, so a text may have up to 2047 characters.
    if (nLength >= sizeof m_sendBuffer)
        return false;
    memcpy(m_sendBuffer, lpszText, nLength + 1);
    return m_pPort->Write(m_sendBuffer, (DWORD)nLength) == 0;
}

int CPstUpgrade::DownloadFirmware(LPCSTR lpszPath, HWND hWnd)
{
    if (!hWnd)
        return 4;
    m_hWnd = hWnd;
    HANDLE hFile = OpenForReading(lpszPath);
    if (hFile == INVALID_HANDLE_VALUE) {
        PostStatus(StatusNoFile, UM_FW_STATUS);
        return 4;
    }
    // On failure this is 0xFFFFFFFF, which the flash range check in RunFirmwareSteps turns away as
    // too large.
    DWORD dwSize = GetFileSize(hFile, NULL);
    m_pPort.reset(new CUpgradePort(this));
    int nResult = RunFirmwareSteps(hFile, dwSize);
    CloseHandle(hFile);
    m_pPort->Close();
    m_pPort.reset();
    EmptyReceiveBuffer();
    if (nResult != 0)
        return nResult;
    // The card restarts meanwhile; the window stays alive and paints.
    DWORD dwStart = GetTickCount();
    // Input ends the wait below early, so the time left is worked out afresh on each pass. A pause
    // of 0 skips the loop.
    for (DWORD dwPassed = 0; dwPassed < m_dwFinalPauseMs; dwPassed = GetTickCount() - dwStart) {
        PumpWaitingMessages();
        MsgWaitForMultipleObjects(0, NULL, FALSE, m_dwFinalPauseMs - dwPassed, QS_ALLINPUT);
    }
    return 0;
}

int CPstUpgrade::RunFirmwareSteps(HANDLE hFile, DWORD dwSize)
{
    const UINT msg = UM_FW_STATUS;
    PostStatus(StatusFindingPort, msg);
    CString strPort = m_strPortOverride.IsEmpty()
                          ? FindModemPort(g_pAppData ? g_pAppData->m_nOsCode : CUtility::GetOsCode())
                          : "\\\\.\\" + m_strPortOverride;
    // Without application data, or with a baud rate of 0 in the preferences, 115200 is used.
    DWORD dwBaud = g_pAppData && g_pAppData->m_prefs.m_global.m_nBaudRate
                       ? (DWORD)g_pAppData->m_prefs.m_global.m_nBaudRate
                       : 115200;
    if (strPort.GetLength() > 103 || m_pPort->Open(strPort, dwBaud) != 0) {
        PostStatus(StatusNoPort, msg);
        return 5;
    }

    PostStatus(StatusInitModem, msg);
    EmptyReceiveBuffer();
    bool bDone = false;
    for (int i = 0; i < 10 && !bDone; i++) {
        if (!m_pPort->IsOpen())
            return 5;
        // The result of SendText is not looked at: a command that did not go out shows as a
        // missing reply and is sent again.
        SendText("AT\r\n");
        bDone = WaitForReply("OK", 1);
    }
    if (!bDone) {
        PostStatus(StatusInitModemFailed, msg);
        return 5;
    }

    PostStatus(StatusInitLoader, msg);
    bDone = false;
    for (int i = 0; i < 10 && !bDone; i++) {
        SendText("AT!BOOT\r\n");
        bDone = WaitForReply("> ", 1);
    }
    if (!bDone) {
        PostStatus(StatusInitLoaderFailed, msg);
        return 5;
    }
    SendText("\r\n");

    PostStatus(StatusVerifyFlash, msg);
    // The limit is 0x17FFFF - 0x20000 = 0x15FFFF, or 1,441,791 bytes. The check comes before the
    // erase, so an image that is too large leaves the old firmware in place.
    if (dwSize > kFlashLast - kFlashStart) {
        PostStatus(StatusNoSpace, msg);
        return 5;
    }
    char command[32];
    struct AddressStep {
        LPCSTR lpszFormat;
        DWORD dwAddress;
        DWORD dwPauseMs;
        Status failure;
    };
    // An image of 0x100000 bytes gives "STA 20000" and "END 120800": the start, plus the size,
    // plus the margin of 0x800. Both must be answered with "set" before anything is erased.
    const AddressStep steps[] = {
        {"STA %x\r", kFlashStart, 100, StatusStartFailed},
        {"END %x\r", kFlashStart + dwSize + kEndMargin, 50, StatusEndFailed},
    };
    for (const AddressStep& step : steps) {
        bDone = false;
        for (int i = 0; i < 5 && !bDone && m_pPort->IsOpen(); i++) {
            Sleep(step.dwPauseMs);
            // Drops a late answer to the try before, so that it is not taken for the answer to
            // this one.
            EmptyReceiveBuffer();
            snprintf(command, sizeof command, step.lpszFormat, (unsigned)step.dwAddress);
            SendText(command);
            bDone = WaitForReply("set", 2);
        }
        if (!bDone) {
            PostStatus(step.failure, msg);
            return 5;
        }
    }

    PostStatus(StatusErasing, msg);
    bDone = false;
    // Only ERA is repeated, until the loader asks for confirmation. The Y goes out once, and the
    // erase then gets about a minute.
    for (int i = 0; i < 5 && !bDone; i++) {
        SendText("ERA\r");
        bDone = WaitForReply("Enter", 10);
        if (!bDone)
            Sleep(100);
    }
    if (bDone) {
        SendText("Y\r");
        bDone = WaitForReply("SUCCESS", 60);
    }
    if (!bDone) {
        PostStatus(StatusEraseFailed, msg);
        return 5;
    }

    PostStatus(StatusProgramming, msg);
    bDone = false;
    for (int i = 0; i < 5 && !bDone; i++) {
        Sleep(50);
        EmptyReceiveBuffer();
        SendText("PRG\r");
        bDone = WaitForReply("receive mode", 1);
    }
    if (!bDone) {
        PostStatus(StatusProgramFailed, msg);
        return 5;
    }
    PostStatus(StatusSynchronizing, msg);
    if (!WaitForReply("C", 60)) {
        PostStatus(StatusSyncFailed, msg);
        return 5;
    }

    PostStatus(StatusUploading, msg);
    if (SendImage(hFile, dwSize) != 0)
        return 5;

    PostStatus(StatusVerifying, msg);
    bDone = false;
    for (int i = 0; i < 5 && !bDone; i++) {
        upgrade::BuildEndBlock(m_sendBuffer);
        m_pPort->Write(m_sendBuffer, (DWORD)upgrade::kBlockBytes);
        bDone = WaitForReply("SUCCESS", 5);
        if (!bDone)
            Sleep(1000);
    }
    if (!bDone) {
        PostStatus(StatusChecksumError, msg);
        return 5;
    }
    PostStatus(StatusUpgraded, msg);
    Sleep(50);
    PumpWaitingMessages();

    PostStatus(StatusResetting, msg);
    SendText("\r");
    bDone = false;
    for (int i = 0; i < 2 && !bDone; i++) {
        SendText("RES\r");
        bDone = WaitForReply(".", 50);
    }
    if (!bDone) {
        PostStatus(StatusResetFailed, msg);
        return 5;
    }
    return 0;
}

int CPstUpgrade::SendImage(HANDLE hFile, DWORD dwSize)
{
    // Sets how many blocks pass between two progress messages. For 1,024,000 bytes it is 10; the
    // counter starts at 0 and is raised after the test, so messages follow blocks 11, 21, 31 and
    // so on.
    DWORD nPerStep = dwSize / kBytesPerStep;
    DWORD nCounter = 0;
    DWORD nBlock = 1;
    BYTE data[upgrade::kBlockData];
    for (DWORD dwLeft = dwSize; dwLeft > 0;) {
        DWORD nWanted = dwLeft < sizeof data ? dwLeft : (DWORD)sizeof data;
        DWORD nRead = 0;
        // A short read counts as a failure, because the end address already given to the loader
        // was worked out from dwSize.
        if (!ReadFile(hFile, data, nWanted, &nRead, NULL) || nRead != nWanted) {
            PostStatus(StatusLostModem, UM_FW_STATUS);
            return 5;
        }
        dwLeft -= nRead;
        upgrade::BuildBlock(m_sendBuffer, nBlock++, data, nRead);
        int nRepeats = 0;
        for (;;) {
            // An old reply has to be gone before the block is written, or it would be taken for
            // the answer to this block.
            EmptyReceiveBuffer();
            if (m_pPort->Write(m_sendBuffer, (DWORD)upgrade::kBlockBytes) != 0) {
                PostStatus(StatusLostModem, UM_FW_STATUS);
                return 5;
            }
            // Five refusals of the same block end the download; the count starts again with the
            // next block.
            if (nRepeats == kMaxRepeats) {
                PostStatus(StatusLostModem, UM_FW_STATUS);
                return 5;
            }
            BYTE reply = WaitForBlockReply();
            if (reply == kAck)
                break;
            // A NAK sends the same bytes again under the same block number, while silence,
            // returned as 0, ends the download at once.
            if (reply != kNak) {
                PostStatus(StatusLostModem, UM_FW_STATUS);
                return 5;
            }
            nRepeats++;
        }
        if (nCounter == nPerStep) {
            PostStatus(StatusProgress, UM_UPGRADE_PROGRESS);
            nCounter = 0;
        }
        nCounter++;
    }
    return 0;
}

int CPstUpgrade::DownloadPrl(LPCSTR lpszPath, HWND hWnd, BOOL bLocked, CString& strCode)
{
    CString strGiven = strCode;
    Wipe(strCode);
    int nResult = 5;
    HANDLE hFile = hWnd ? OpenForReading(lpszPath) : INVALID_HANDLE_VALUE;
    m_hWnd = hWnd;
    if (!hWnd) {
        nResult = 4;
    } else if (hFile == INVALID_HANDLE_VALUE) {
        PostStatus(StatusNoFile, UM_PRL_STATUS);
        nResult = 4;
    } else {
        DWORD dwSize = GetFileSize(hFile, NULL);
        std::vector<BYTE> list;
        // The failure value 0xFFFFFFFF of GetFileSize is above the limit too, so no memory is
        // taken for it. An empty file leaves the list empty and is refused below like a short
        // read.
        if (dwSize <= kMaxPrlBytes) {
            list.resize(dwSize);
            DWORD nRead = 0;
            if (!ReadFile(hFile, list.data(), dwSize, &nRead, NULL) || nRead != dwSize)
                list.clear();
        }
        CloseHandle(hFile);
        if (list.empty() || dwSize > kMaxPrlBytes) {
            // Its length travels as 16 bits: the modem would keep a cut list.
            PostStatus(StatusBadPrl, UM_PRL_STATUS);
        } else {
            bool bUnlocked = false;
            // Only six digits are tried as a code. Base 10 matters: "012345" has to become 12345,
            // where base 0 would read it as octal.
            if (bLocked && strGiven.GetLength() == kMslLength &&
                strGiven.SpanIncluding("0123456789") == strGiven)
                bUnlocked = VyxPstMSLUnlock(strtoul(strGiven, NULL, 10), g_pAppData ? g_pAppData->m_nApiTimeout : 1000) == VYX_RC_OK;
            Wipe(strGiven);
            // Reached when no usable code was given, when the modem turned it down, and also when
            // bLocked is FALSE. If the user gives up, the result stays 5.
            if (!bUnlocked)
                bUnlocked = Host().PromptMslUnlock();
            if (bUnlocked)
                nResult = WritePrl(list);
        }
    }
    // Covers the paths that never came to the unlock; on the others the string is already empty.
    Wipe(strGiven);
    return nResult;
}

int CPstUpgrade::WritePrl(const std::vector<BYTE>& list)
{
    PostStatus(StatusUploadingPrl, UM_PRL_STATUS);
    WORD wNam = 0;
    // The list is written for the active NAM, so that is read first. The cast to WORD loses
    // nothing, as DownloadPrl refuses more than 0xFFFF bytes.
    if (VyxGetActiveNam(&wNam, kPrlCallTimeout) != VYX_RC_OK ||
        VyxSetPRL(wNam, list.data(), (WORD)list.size(), kPrlCallTimeout) != VYX_RC_OK)
        return 5;
    // The steps are posted in one run once the list is written; with the pause in PostStatus they
    // take about a second or more.
    for (int i = 0; i < 100; i++)
        PostStatus(StatusProgress, UM_UPGRADE_PROGRESS);
    PostStatus(StatusResetting, UM_PRL_STATUS);
    // The list has been accepted by now, so a refused reset is only logged and the result is still
    // 0. The host hears of the reset only when it worked.
    if (VyxResetModem() == VYX_RC_OK) {
        Host().OnModemReset();
        CUtility::LogMessage("Api ResetCard", kResetLogSource, kLogHigh, __LINE__);
    } else {
        CUtility::LogMessage("Api ResetCard Failed!", kResetLogSource, kLogError, __LINE__);
    }
    return 0;
}
