// The speed-dial window and its entries in the registry.
#include "DlgSpeedDial.h"

#include "MessagingHost.h"
#include "app/AppData.h"
#include "app/RegHelper.h"
#include "app/Utility.h"
#include "resource.h"

namespace {
// The entry's index, counted from 0, is appended to these: the first entry is stored as "SDIAL
// Name0" and "SDIAL Num0". Changing either text would cut users off from their saved entries.
const char kNameValue[] = "SDIAL Name";
const char kNumberValue[] = "SDIAL Num";
const int kMaxNameShown = 32;
const int kMaxNumberShown = 31;
const int kMaxPrompt = 32;

// Longer than nMax: the first nKeep characters and "...".
CString Shortened(const CString& strText, int nMax, int nKeep)
{
    return strText.GetLength() > nMax ? strText.Left(nKeep) + "..." : strText;
}

CString ValueName(const char* lpszBase, int nIndex)
{
    CString name;
    name.Format("%s%i", lpszBase, nIndex);
    return name;
}
}  // namespace

// The two tables run in parallel: the same position in each belongs to the same entry, and
// OnCommand treats a click on either button alike.
const UINT CDlgSpeedDial::kNameButtons[kEntries] = {1024, 1023, 1027, 1029, 1031, 1035, 1037, 1039, 1041};
const UINT CDlgSpeedDial::kDigitButtons[kEntries] = {1021, 1022, 1026, 1028, 1030, 1034, 1036, 1038, 1040};

BEGIN_MESSAGE_MAP(CDlgSpeedDial, CDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgSpeedDial::CDlgSpeedDial(CWnd* pParent) : CDialog(IDD, pParent), m_nCurrent(0), m_nMode(0), m_pReg(NULL)
{
    for (BOOL& bKept : m_bKept)
        bKept = FALSE;
}

CDlgSpeedDial::~CDlgSpeedDial()
{
    delete m_pReg;
}

BOOL CDlgSpeedDial::IsVoiceMailCarrier()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_nCarrierId == 2;
}

BOOL CDlgSpeedDial::ContactsFlag()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bContactsLabel;
}

CString CDlgSpeedDial::KeyPath()
{
    return (g_pAppData ? g_pAppData->m_strRegBase : CString()) + "\\Voice\\SpeedDial";
}

// Tells an absent value from one that exists but cannot be taken over whole. LoadEntries creates
// the first as an empty string and protects the second from being overwritten. strValue is empty
// in both cases.
CDlgSpeedDial::ReadResult CDlgSpeedDial::ReadValue(HKEY hKey, LPCSTR lpszValueName, CString& strValue)
{
    strValue.Empty();
    if (!hKey)
        return kMissing;
    char buffer[kValueBuffer];
    DWORD dwType = 0, dwSize = sizeof buffer;
    LONG rc = RegQueryValueExA(hKey, lpszValueName, NULL, &dwType, (BYTE*)buffer, &dwSize);
    if (rc == ERROR_FILE_NOT_FOUND)
        return kMissing;
    // A value cut to the buffer, or of another type, would be written back
    // changed by the next save.
    if (rc != ERROR_SUCCESS || dwType != REG_SZ)
        return kUnreadable;
    // Stored without its zero: the zero goes after it, when there is room.
    if (dwSize > 0 && buffer[dwSize - 1] != '\0') {
        // A full buffer without a closing zero leaves no room to add one, so the value counts as
        // unreadable and is not shortened.
        if (dwSize == sizeof buffer)
            return kUnreadable;
        buffer[dwSize++] = '\0';
    }
    // A value of zero length was still read: it gives an empty text, not kMissing.
    strValue = dwSize > 0 ? buffer : "";
    return kRead;
}

void CDlgSpeedDial::LoadEntries()
{
    if (!m_pReg)
        m_pReg = new CRegHelper(1);
    m_names.SetSize(kEntries);
    m_numbers.SetSize(kEntries);
    CString key = KeyPath();
    HKEY hKey = NULL;
    if (RegOpenKeyExA(m_pReg->GetRoot(), key, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        hKey = NULL;
    for (int i = 0; i < kEntries; ++i) {
        m_bKept[i] = FALSE;
        struct {
            const char* lpszBase;
            CString* pValue;
        } values[] = {{kNameValue, &m_names[i]}, {kNumberValue, &m_numbers[i]}};
        for (auto& value : values) {
            CString name = ValueName(value.lpszBase, i);
            switch (ReadValue(hKey, name, *value.pValue)) {
            case kRead:
                break;
            case kMissing:
                m_pReg->SetString(key, name, "");
                break;
            // One unreadable value marks the whole entry: its name and number are both shown
            // empty, and SaveEntries passes over the pair, so the registry keeps what it held.
            case kUnreadable:
                m_bKept[i] = TRUE;
                break;
            }
        }
        if (m_bKept[i]) {
            m_names[i].Empty();
            m_numbers[i].Empty();
            CUtility::LogMessage("Speed dial entry %d kept unread", "CDlgSpeedDial", 1, __LINE__, i, 0, 0);
        }
    }
    if (hKey)
        RegCloseKey(hKey);
}

void CDlgSpeedDial::SaveEntries()
{
    // Until LoadEntries has run the arrays have no elements, and there is nothing to save.
    if (!m_pReg || m_names.GetSize() != kEntries)
        return;
    CString key = KeyPath();
    for (int i = 0; i < kEntries; ++i) {
        if (m_bKept[i])
            continue;
        m_pReg->SetString(key, ValueName(kNameValue, i), m_names[i]);
        m_pReg->SetString(key, ValueName(kNumberValue, i), m_numbers[i]);
    }
}

int CDlgSpeedDial::GetKeptCount() const
{
    int nKept = 0;
    for (BOOL bKept : m_bKept)
        nKept += bKept ? 1 : 0;
    return nKept;
}

// Both texts come back empty for an index out of range or before the entries are loaded. Under the
// voice-mail carrier the number of entry 0 is asked of the host on each call, as the stored one is
// kept empty.
void CDlgSpeedDial::GetEntry(int nIndex, CString& strName, CString& strNumber)
{
    strName.Empty();
    strNumber.Empty();
    if (nIndex < 0 || nIndex >= kEntries || m_names.GetSize() != kEntries)
        return;
    strName = m_names[nIndex];
    strNumber = (nIndex == 0 && IsVoiceMailCarrier()) ? IMessagingHost::Get().GetVoiceMailNumber()
                                                       : m_numbers[nIndex];
}

CString CDlgSpeedDial::ButtonText(const CString& strName, const CString& strNumber, BOOL bContactsFlag)
{
    // Past 32 characters the name is cut to 30 plus three dots, so 33 characters become 30 and
    // "...". A number is cut past 31, to 29 and the dots.
    CString name = Shortened(strName, kMaxNameShown, kMaxNameShown - 2);
    CString number = strNumber;
    number.MakeLower();
    int nPosition;
    char chLetter;
    // Only a number without dial letters is formatted, and only when the contacts flag is off;
    // otherwise it is shown in lower case as stored.
    if (!CUtility::FindDialLetter(number, &nPosition, &chLetter) && !bContactsFlag)
        number = CUtility::FormatPhoneNumber(number);
    number = Shortened(number, kMaxNumberShown, kMaxNumberShown - 2);
    if (name.IsEmpty() && number.IsEmpty()) {
        CString unassigned;
        unassigned.LoadString(IDS_SPEED_DIAL_UNASSIGNED);
        return unassigned;
    }
    CString text;
    text.Format("%s\r\n   %s", (LPCSTR)name, (LPCSTR)number);
    return text;
}

// Up to 32 characters the text stays whole. A name of 10 with a number of 24 makes 37, so the
// number is cut to its first 20 and dots. A name over 16 is cut to 15 and dots, and its number is
// then cut to 14 and dots if longer than 15.
CString CDlgSpeedDial::AssignPromptText(const CString& strName, const CString& strNumber)
{
    CString text = strName + " - " + strNumber;
    if (text.GetLength() <= kMaxPrompt)
        return text;
    if (strName.GetLength() <= 16)
        return strName + " - " + strNumber.Left(30 - strName.GetLength()) + "...";
    return strName.Left(15) + "..." + " - " + Shortened(strNumber, 15, 14);
}

BOOL CDlgSpeedDial::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nCurrent = 0;
    LoadEntries();
    // The voice-mail entry gets its fixed name and an empty number, which GetEntry fills in when
    // dialling. An entry kept unread is left alone, so that the save does not replace it.
    if (IsVoiceMailCarrier() && !m_bKept[0]) {
        m_names[0].LoadString(IDS_VOICE_MAIL);
        m_numbers[0].Empty();
        SaveEntries();
    }
    for (int i = 0; i < kEntries; ++i) {
        if (CWnd* pButton = GetDlgItem(kNameButtons[i]))
            if (g_pAppData && g_pAppData->m_pFontSans)
                pButton->SetFont(g_pAppData->m_pFontSans);
        UpdateButton(i);
    }
    if (CWnd* pPrompt = GetDlgItem(IDC_SPEED_DIAL_PROMPT))
        if (g_pAppData && g_pAppData->m_pFontSansBold)
            pPrompt->SetFont(g_pAppData->m_pFontSansBold);
    UpdatePrompt();
    if (GetKeptCount() > 0)
        CUtility::AppMessageBoxId(IDS_SPEED_DIAL_KEPT, GetSafeHwnd(), MB_OK | MB_ICONWARNING);
    return TRUE;
}

void CDlgSpeedDial::UpdateButton(int nIndex)
{
    if (nIndex < 0 || nIndex >= kEntries || !GetSafeHwnd() || m_names.GetSize() != kEntries)
        return;
    if (CWnd* pButton = GetDlgItem(kNameButtons[nIndex]))
        pButton->SetWindowText(ButtonText(m_names[nIndex], m_numbers[nIndex], ContactsFlag()));
}

void CDlgSpeedDial::ShowSlotOne(BOOL bShow)
{
    for (UINT nId : {kDigitButtons[0], kNameButtons[0]})
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgSpeedDial::UpdatePrompt()
{
    // The prompt is used only when the contacts flag and the voice-mail carrier go together.
    // Outside assign mode it is set to an empty text.
    if (!GetSafeHwnd() || !ContactsFlag() || !IsVoiceMailCarrier())
        return;
    CString prompt;
    if (IsAssignMode()) {
        CString format;
        format.LoadString(IDS_SPEED_DIAL_ASSIGN);
        prompt.Format(format, (LPCSTR)AssignPromptText(m_strAssignName, m_strAssignNumber));
    }
    // The first slot is hidden during an assignment because AssignEntry would refuse it under this
    // carrier.
    ShowSlotOne(!IsAssignMode());
    SetDlgItemText(IDC_SPEED_DIAL_PROMPT, prompt);
}

void CDlgSpeedDial::SetAssignContact(int nMode, LPCSTR lpszNumber, LPCSTR lpszName)
{
    m_nMode = nMode;
    // NULL is taken as an empty text. The mode and both texts are stored first, since UpdatePrompt
    // builds the prompt from them.
    m_strAssignNumber = lpszNumber ? lpszNumber : "";
    m_strAssignName = lpszName ? lpszName : "";
    UpdatePrompt();
}

void CDlgSpeedDial::AssignEntry(int nIndex)
{
    // The voice-mail slot of carrier 2 is not the user's to fill.
    if (nIndex < 0 || nIndex >= kEntries || m_names.GetSize() != kEntries || (nIndex == 0 && IsVoiceMailCarrier()))
        return;
    m_names[nIndex] = m_strAssignName;
    m_numbers[nIndex] = m_strAssignNumber;
    // The user has chosen new contents, so the protection of the unread values ends here;
    // otherwise SaveEntries would skip the entry and the assignment would be lost.
    m_bKept[nIndex] = FALSE;
    UpdateButton(nIndex);
    SaveEntries();
}

void CDlgSpeedDial::ClearEntry(int nIndex)
{
    if (nIndex < 0 || nIndex >= kEntries || m_names.GetSize() != kEntries)
        return;
    m_names[nIndex].Empty();
    m_numbers[nIndex].Empty();
    // Clearing is a deliberate change too: with the mark gone, the save overwrites the unread
    // values with empty ones.
    m_bKept[nIndex] = FALSE;
    UpdateButton(nIndex);
    SaveEntries();
}

void CDlgSpeedDial::DialEntry(int nIndex)
{
    // In assign mode a request to dial stores the pending contact in the entry and places no call.
    if (IsAssignMode()) {
        AssignEntry(nIndex);
        return;
    }
    CString name, number;
    GetEntry(nIndex, name, number);
    if (number.IsEmpty())
        return;
    CUtility::RemoveChar(number);
    IMessagingHost::Get().DialVoice(number, name);
    SaveEntries();
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
}

BOOL CDlgSpeedDial::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int i = 0; i < kEntries; ++i) {
            if (nId != kNameButtons[i] && nId != kDigitButtons[i])
                continue;
            // Entry 0 dials only under the voice-mail carrier, and its stored number is not tested
            // because the host supplies it. The other entries need a number of their own. A click
            // that leads to nothing still counts as handled.
            if (IsAssignMode())
                AssignEntry(i);
            else if (i == 0 ? IsVoiceMailCarrier() : !m_numbers[i].IsEmpty())
                DialEntry(i);
            return TRUE;
        }
    }
    if (nId == ID_DIAL_SELECTED) {
        DialEntry(m_nCurrent);
        return TRUE;
    }
    if (nId == 0xFFFF)
        return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

// The window is hidden, not destroyed, so the loaded entries and the mode remain for the next
// showing. The phone book is brought up only when an assignment was under way and the contacts
// flag is off.
void CDlgSpeedDial::SaveAndHide()
{
    SaveEntries();
    ShowWindow(SW_HIDE);
    if (IsAssignMode() && !ContactsFlag())
        IMessagingHost::Get().ActivatePhoneBook();
}

// The base class is not called, since CDialog::OnOK would end the dialog.
void CDlgSpeedDial::OnOK()
{
    SaveAndHide();
}

void CDlgSpeedDial::OnClose()
{
    SaveAndHide();
}
