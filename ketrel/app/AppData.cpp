// The application data object: construction of the shared fonts, stores
// and lists, the start-up load and shut-down clean-up, window timers with
// retry, and the emergency numbers.
#include "AppData.h"

#include <mbstring.h>
#include <new>
#include <string.h>
#include <time.h>

#include "AppDataParts.h"
#include "ProductInfo.h"
#include "RegHelper.h"
#include "ShuttingDown.h"
#include "VyxCdma1x.h"
#include "Utility.h"
#include "resource.h"

// Builds and owns the fonts, image list, background brush and stores that other code reaches
// through g_pAppData. The stores come from an IAppDataParts object: the constructor keeps the
// current one, and they are loaded, saved and deleted through it. The constructor only makes
// things; LoadAtStartup then reads the files and sets m_bFilesLoaded, without which neither
// SaveStoresAtExit nor Cleanup saves a store or the call log. The emergency lists are read from
// the modem at the first match and then kept.
CAppData* g_pAppData = NULL;

// Without a data object the answer is TRUE, so callers need no null test of their own. The pointer
// is copied once, so that the test and the read use the same value.
bool IsShuttingDown()
{
    CAppData* pAppData = g_pAppData;
    return !pAppData || pAppData->m_bShuttingDown;
}

namespace {

const char kModemDescription[] = "Corvane ZJ Series Modem";
const UINT kVifWindowId = 643;
const int kTimerRetries = 1000;

// A negative height sets the character height instead of the cell height, so -11 gives characters
// 11 units high. The caller owns the CFont; if CreateFontA fails it still gets an object, only
// without a font handle.
CFont* NewFont(int nHeight, int nWeight, LPCSTR lpszFace)
{
    CFont* pFont = new CFont;
    pFont->Attach(::CreateFontA(nHeight, 0, 0, 0, nWeight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, lpszFace));
    return pFont;
}

// Takes the pointer by reference to null it, so a second call does nothing.
void DeleteFont(CFont*& pFont)
{
    if (pFont) {
        pFont->DeleteObject();
        delete pFont;
        pFont = NULL;
    }
}

// The tail of the number as long as the entry, when that tail starts on a
// character, not inside a double-byte one; else NULL.
const unsigned char* Tail(const char* lpszNumber, size_t nLength)
{
    size_t total = strlen(lpszNumber);
    if (nLength > total)
        return NULL;
    const unsigned char* start = reinterpret_cast<const unsigned char*>(lpszNumber);
    const unsigned char* tail = start + (total - nLength);
    // The walk starts at the front because a trail byte can have the same value as a lead byte, so
    // the tail alone doesn't show where characters begin. If the tail starts inside a two-byte
    // character, p steps over it and the result is NULL. For "1911" and length 3, tail is start +
    // 1 and p stops exactly there.
    const unsigned char* p = start;
    while (p < tail)
        p += IsDBCSLeadByte(*p) && p[1] != '\0' ? 2 : 1;
    return p == tail ? tail : NULL;
}

IAppDataParts s_noParts;
IAppDataParts* s_pParts = &s_noParts;

}  // namespace

// Changes only what Get returns from now on; a CAppData already built keeps the parts it took in
// its constructor.
void IAppDataParts::Set(IAppDataParts* pParts)
{
    s_pParts = pParts ? pParts : &s_noParts;
}

IAppDataParts& IAppDataParts::Get()
{
    return *s_pParts;
}

CAppData::ModemE911Calls CAppData::s_modemE911 = {VyxGetE911Info, VyxPstGetDialPhonebook};

CAppData::CAppData()
    : m_nApiTimeout(1000), m_bShuttingDown(FALSE), m_bExiting(0), m_bCompressionOpenFailed(0), m_bSaveAtExit(TRUE),
      m_bFilesLoaded(FALSE), m_datMIP(NULL), m_pFontCourier(NULL), m_pFontCourierBold(NULL), m_pFontSans(NULL),
      m_pFontSansBold(NULL), m_pFontCourierLarge(NULL), m_pFontTahoma(NULL), m_nOsCode(-1), m_crBackground(0),
      m_callLog(NULL), m_pInbox(NULL), m_pOutbox(NULL), m_nSmsFileVersion(0), m_bCompressionInstalled(FALSE),
      m_bYmrReady(FALSE), m_pProductInfo(NULL), m_nMainTimerId(6201), m_nUpdateTimerId(6203), m_vifMgr(NULL),
      m_bEmergencyLoaded(0), m_pParts(&IAppDataParts::Get())
{
    // Any of these can be NULL, which is why LoadAtStartup and Cleanup test the pointers before
    // use.
    m_datMIP = m_pParts->NewMipStore();
    m_callLog = m_pParts->NewCallLog();
    m_vifMgr = m_pParts->NewVifMgr();

    m_pFontSans = NewFont(-11, FW_NORMAL, "MS Sans Serif");
    m_pFontSansBold = NewFont(-11, FW_BOLD, "MS Sans Serif");
    m_pFontCourier = NewFont(-12, FW_NORMAL, "Courier New");
    m_pFontCourierBold = NewFont(-12, FW_BOLD, "Courier New");
    m_pFontCourierLarge = NewFont(-14, FW_BOLD, "Courier New");
    m_pFontTahoma = NewFont(-11, FW_NORMAL, "Tahoma");

    m_imageList.Create(IDB_SORT_ARROWS, 16, 1, RGB(0xFF, 0x00, 0xFF));

    m_pOutbox = m_pParts->NewSmsStore("NQOutbox.sms");
    m_pInbox = m_pParts->NewSmsStore("NQInbox.sms");

    m_crBackground = RGB(0xD5, 0xD2, 0xCD);
    m_brushBackground.CreateSolidBrush(m_crBackground);

    // The longer forms come before "911" because the search stops at the first entry that ends the
    // number: within this list "*911" must find itself, not "911", for IsEmergencyNumber to accept
    // it.
    m_emergencyBuiltIn.Add("*911");
    m_emergencyBuiltIn.Add("#911");
    m_emergencyBuiltIn.Add("911");
}

CAppData::~CAppData()
{
    delete m_pProductInfo;
    m_pProductInfo = NULL;
    // The parts are freed by the same object that made them, even if Set has put another in place
    // since.
    m_pParts->Delete(m_pOutbox);
    m_pOutbox = NULL;
    m_pParts->Delete(m_pInbox);
    m_pInbox = NULL;
    m_imageList.DeleteImageList();
    DeleteFont(m_pFontCourier);
    DeleteFont(m_pFontCourierBold);
    DeleteFont(m_pFontSans);
    DeleteFont(m_pFontSansBold);
    DeleteFont(m_pFontCourierLarge);
    DeleteFont(m_pFontTahoma);
    m_pParts->Delete(m_vifMgr);
    m_vifMgr = NULL;
    m_pParts->Delete(m_callLog);
    m_callLog = NULL;
    m_brushBackground.DeleteObject();
    m_pParts->Delete(m_datMIP);
    m_datMIP = NULL;
}

int CAppData::LoadAtStartup()
{
    m_nOsCode = CUtility::GetOsCode();
    m_strModemName = GetModemFriendlyName("");
    // Leaves before any data file is read, so m_bFilesLoaded stays FALSE and the exit saves have
    // nothing to do.
    if (!CreateProductInfo())
        return 1;

    char module[MAX_PATH];
    // A path that doesn't fit comes back cut with 256 as its length, so the string is built from
    // the length and not from a terminator. On failure the length is 0 and the folder stays empty.
    DWORD length = GetModuleFileNameA(NULL, module, 256);
    m_strAppDir = CString(module, length < 256 ? static_cast<int>(length) : 256);
    // The back-slash is kept because file names are appended directly, as with "build.vif" below.
    int slash = m_strAppDir.ReverseFind('\\');
    if (slash >= 0)
        m_strAppDir = m_strAppDir.Left(slash + 1);

    // A failed load is only reported; the remaining loads still run and start-up goes on.
    if (m_callLog && !m_pParts->LoadCallLog(*m_callLog))
        CUtility::AppMessageBoxId(IDS_CALL_LOG_ERROR, NULL, MB_OK);
    if (m_pOutbox && !m_pParts->LoadSmsStore(*m_pOutbox))
        CUtility::AppMessageBoxId(IDS_SMS_OUTBOX_ERROR, NULL, MB_OK);
    if (m_pInbox && !m_pParts->LoadSmsStore(*m_pInbox))
        CUtility::AppMessageBoxId(IDS_SMS_INBOX_ERROR, NULL, MB_OK);
    if (!CUtility::LoadDunList())
        CUtility::AppMessageBoxId(IDS_DUN_LIST_ERROR, NULL, MB_OK);
    m_bFilesLoaded = TRUE;

    if (m_vifMgr)
        m_pParts->StartVifMgr(*m_vifMgr, kVifWindowId, m_strAppDir + "build.vif");
    return 0;
}

int CAppData::Cleanup()
{
    // The end of the Windows session runs it, and start-up's teardown again.
    if (m_bCleanedUp)
        return 0;
    // Set before the work, so that a call arriving while this one is still busy also returns at
    // once.
    m_bCleanedUp = TRUE;
    if (m_vifMgr)
        m_pParts->StopVifMgr(*m_vifMgr);
    CUtility::ClearSavedDunList();
    CUtility::ClearDunEntryList();
    // Only the call log is saved here; the SMS stores have their own step, SaveStoresAtExit.
    if (m_bSaveAtExit && m_bFilesLoaded && m_callLog)
        m_pParts->SaveCallLog(*m_callLog);
    return 0;
}

void CAppData::SaveStoresAtExit()
{
    if (!m_bSaveAtExit || !m_bFilesLoaded)
        return;
    // A failure in the inbox doesn't keep the outbox from being saved, and each store gets a fresh
    // failure text.
    for (CSMSBox* pStore : {m_pInbox, m_pOutbox}) {
        CString strFailure;
        if (pStore && !m_pParts->SaveSmsStoreAtExit(*pStore, &strFailure))
            CUtility::AppMessageBox(strFailure, NULL, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CAppData::KeepFilesUnchanged()
{
    m_bSaveAtExit = FALSE;
    // The preferences save nothing without their registry helper.
    delete m_prefs.m_pReg;
    m_prefs.m_pReg = NULL;
}

// Returns 0 on failure, the reverse of LoadAtStartup. An object whose Init failed stays in
// m_pProductInfo until the destructor frees it.
int CAppData::CreateProductInfo()
{
    m_pProductInfo = new (std::nothrow) CProductInfo;
    if (!m_pProductInfo)
        return 0;
    return m_pProductInfo->Init(0, 1, 0);
}

BOOL CAppData::StartWindowTimer(UINT* pnTimerId, UINT nElapse, CWnd* pWnd)
{
    if (!pnTimerId)
        return FALSE;
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : NULL;
    *pnTimerId = static_cast<UINT>(::SetTimer(hWnd, *pnTimerId, nElapse, NULL));
    if (*pnTimerId != 0)
        return TRUE;
    // The caller's identifier was refused, so up to 1000 others are tried, counting down from the
    // current time. What SetTimer returns is stored, not the number asked for, because without a
    // window the system chooses the identifier itself.
    UINT counter = static_cast<UINT>(time(NULL));
    for (int i = 0; i < kTimerRetries && *pnTimerId == 0; i++) {
        counter--;
        *pnTimerId = static_cast<UINT>(::SetTimer(hWnd, counter, nElapse, NULL));
    }
    return *pnTimerId != 0;
}

// The identifier is cleared even when KillTimer fails, so a second stop returns FALSE without
// calling it again.
BOOL CAppData::StopWindowTimer(UINT* pnTimerId, CWnd* pWnd)
{
    if (!pnTimerId || *pnTimerId == 0)
        return FALSE;
    BOOL result = ::KillTimer(pWnd ? pWnd->GetSafeHwnd() : NULL, *pnTimerId);
    *pnTimerId = 0;
    return result;
}

// The argument has no effect; the fixed description is both the search key and the fallback name.
CString CAppData::GetModemFriendlyName(LPCSTR)
{
    CString name;
    if (!CUtility::ReadModemFriendlyName(name, kModemDescription))
        name = kModemDescription;
    return name;
}

// Finds the first entry that the number ends with, ignoring case, so prefixes don't matter: "1911"
// matches "911". The modem's lists are searched before the built-in one. Without a match, or with
// a null number, *pstrMatch is emptied.
BOOL CAppData::MatchEmergencyNumber(LPCSTR lpszNumber, CString* pstrMatch)
{
    if (!m_bEmergencyLoaded)
        LoadEmergencyNumbers();
    if (lpszNumber) {
        const CStringArray* lists[] = {&m_emergencyModem0, &m_emergencyModem1, &m_emergencyBuiltIn};
        for (const CStringArray* list : lists) {
            for (INT_PTR i = 0; i < list->GetSize(); i++) {
                const CString& entry = list->GetAt(i);
                const unsigned char* tail = Tail(lpszNumber, entry.GetLength());
                if (!entry.IsEmpty() && tail &&
                    _mbsicmp(tail, reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(entry))) == 0) {
                    if (pstrMatch)
                        *pstrMatch = entry;
                    return TRUE;
                }
            }
        }
    }
    if (pstrMatch)
        pstrMatch->Empty();
    return FALSE;
}

// The whole number must equal the entry: "1911" matches "911" above but fails here. A null number
// never reaches the comparison, since the match already returns FALSE.
BOOL CAppData::IsEmergencyNumber(LPCSTR lpszNumber)
{
    CString match;
    return MatchEmergencyNumber(lpszNumber, &match) && match == lpszNumber;
}

BOOL CAppData::IsStar2Code(LPCSTR lpszNumber, CString* pstrCode)
{
    if (pstrCode)
        pstrCode->Empty();
    size_t length = lpszNumber ? strlen(lpszNumber) : 0;
    // The length test keeps the offset from going below the start; for "555*2" the last two
    // characters begin at offset 3.
    if (length < 2 || strcmp(lpszNumber + length - 2, "*2") != 0)
        return FALSE;
    if (pstrCode)
        *pstrCode = "*2";
    return TRUE;
}

void CAppData::LoadEmergencyNumbers()
{
    struct Set {
        WORD number;
        int slots;
        CStringArray* list;
    } sets[] = {{0, 5, &m_emergencyModem0}, {1, 3, &m_emergencyModem1}};
    for (const Set& set : sets) {
        // Emptied first, so that a repeated call rebuilds the lists instead of adding duplicates.
        set.list->RemoveAll();
        WORD first = 0, unused = 0, mask = 0;
        // A failed call counts as no slots in use, whatever it left in mask.
        if (s_modemE911.pfnGetE911Info(set.number, &first, &unused, &mask, m_nApiTimeout) != 0)
            mask = 0;
        for (int k = 0; k < set.slots; k++) {
            // Bit k of the mask marks slot k as filled. With first 10 and mask 5, entries 10 and
            // 12 are read and the rest skipped.
            if (!(mask & (1 << k)))
                continue;
            char number[80] = "";
            char name[80] = "";
            WORD a = 0, b = 0;
            // Only a read that succeeded gives a number, and an empty one
            // would match the end of every number dialled.
            if (s_modemE911.pfnGetDialPhonebook(static_cast<WORD>(first + k), &a, &b, number, sizeof number, name,
                                                sizeof name, m_nApiTimeout) == 0) {
                number[sizeof number - 1] = '\0';
                if (number[0] != '\0')
                    set.list->Add(number);
            }
        }
    }
    // Set even when the modem gave no numbers, so later matches don't query it again; only a
    // direct call does.
    m_bEmergencyLoaded = 1;
}
