// See VoicePane.h. Each key reports by posting its control id with the
// mouse message; the pane turns that into the key's action. The keyboard
// presses the same keys by posting mouse messages to them, so a key looks
// pressed while its PC key is down.
#include "VoicePane.h"
#include "DestroyAndDelete.h"

#include "PaneTabs.h"
#include "SkinButton.h"
#include "SkinPiece.h"
#include "SkinTipButton.h"
#include "app/AppData.h"
#include "resource.h"

namespace {

// The point of the mouse messages the keyboard sends to a key.
const LPARAM kKeyPoint = MAKELPARAM(2, 2);
// The lowest id WindowProc looks at. OnKeyMessage answers it ahead of its m_pKeys test, so this
// key does not depend on a host being set.
const UINT kCloseKey = 580;
// The mute's commands (notification code 1, ids 1 to 6).
const WPARAM kFirstMuteCommand = 65537;
// The high word of wParam is the notification code and the low word the id: 1 * 65536 + 6 = 65542.
// One range test therefore covers all six.
const WPARAM kLastMuteCommand = 65542;

// Ties a key's id to the main window control it is laid over and to its tooltip string. In the
// plain buttons' table an nTip of 0 means no tooltip.
struct KeyPlace {
    UINT nId;
    UINT nPlaceholder;
    UINT nTip;
};
// Row i describes m_pButtons[i], and GetKeyWindow relies on that to turn an id into a window. A
// new row needs kButtons raised with it.
const KeyPlace kButtonPlaces[CVoicePane::kButtons] = {
    {CVoiceKeys::kKey1, IDC_PH_KEY_1, 0},
    {CVoiceKeys::kKey2, IDC_PH_KEY_2, 0},
    {CVoiceKeys::kKey2 + 1, IDC_PH_KEY_3, 0},
    {CVoiceKeys::kKey2 + 2, IDC_PH_KEY_4, 0},
    {CVoiceKeys::kKey2 + 3, IDC_PH_KEY_5, 0},
    {CVoiceKeys::kKey2 + 4, IDC_PH_KEY_6, 0},
    {CVoiceKeys::kKey2 + 5, IDC_PH_KEY_7, 0},
    {CVoiceKeys::kKey2 + 6, IDC_PH_KEY_8, 0},
    {CVoiceKeys::kKey2 + 7, IDC_PH_KEY_9, 0},
    {CVoiceKeys::kKey0, IDC_PH_KEY_0, 0},
    {CVoiceKeys::kKeyStar, IDC_PH_KEY_STAR, 0},
    {CVoiceKeys::kKeyPound, IDC_PH_KEY_POUND, 0},
    {CVoiceKeys::kVolumeUp, IDC_PH_KEY_VOLUME_UP, IDS_TIP_VOLUME_UP},
    {CVoiceKeys::kVolumeDown, IDC_PH_KEY_VOLUME_DOWN, IDS_TIP_VOLUME_DOWN},
    {CVoiceKeys::kMute, IDC_PH_KEY_MUTE, IDS_TIP_SILENT_RINGER},
};
// The phone book must stay in row 1, because OnInitDialog hides that key by its index.
const KeyPlace kTipPlaces[CVoicePane::kTipButtons] = {
    {CVoiceKeys::kScratchPad, IDC_PH_KEY_SCRATCH_PAD, IDS_TIP_SCRATCH_PAD},
    {CVoiceKeys::kPhoneBook, IDC_PH_KEY_PHONE_BOOK, IDS_TIP_PHONE_BOOK},
};

// The keys' messages the pane answers; 581 to 585, 590 and 606 are none.
bool IsKeyMessage(UINT message)
{
    static const UINT kOthers[] = {CVoiceKeys::kTalk,       CVoiceKeys::kEnd,        CVoiceKeys::kClear,
                                   CVoiceKeys::kVolumeUp,   CVoiceKeys::kVolumeDown, CVoiceKeys::kMute,
                                   CVoiceKeys::kScratchPad, CVoiceKeys::kPhoneBook};
    // KeyChar gives a character for each dial key, so the list above needs only the keys that dial
    // nothing.
    if (CVoiceKeys::KeyChar(message))
        return true;
    for (UINT nId : kOthers)
        if (nId == message)
            return true;
    return false;
}

}  // namespace

UINT CVoicePane::s_nHeldKey = 0;

BEGIN_MESSAGE_MAP(CVoicePane, CDialog)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CVoicePane::CVoicePane() : CDialog(IDD, NULL), m_bImagesGiven(false), m_pCallKeys(NULL)
{
    // Null marks a key without a window. It stays so when OnInitDialog has not run or finds no
    // placeholder, and GetKeyWindow then returns null, which Click ignores.
    for (CPaletteBitmap*& pImage : m_pImages)
        pImage = NULL;
    for (CSkinButton*& pButton : m_pButtons)
        pButton = NULL;
    for (CSkinTipButton*& pButton : m_pTipButtons)
        pButton = NULL;
}

// The pane owns its two sets of buttons. The skin bitmaps and the strip with the call keys belong
// to others and are left alone.
CVoicePane::~CVoicePane()
{
    for (CSkinButton*& pButton : m_pButtons)
        DestroyAndDelete(pButton);
    for (CSkinTipButton*& pButton : m_pTipButtons)
        DestroyAndDelete(pButton);
}

// Call this before the dialog is created, since OnInitDialog makes the keys just once. It is the
// call that counts there, not whether the pointers are null.
void CVoicePane::SetImages(CPaletteBitmap* pFirst, CPaletteBitmap* pSecond, CPaletteBitmap* pThird)
{
    m_pImages[0] = pFirst;
    m_pImages[1] = pSecond;
    m_pImages[2] = pThird;
    m_bImagesGiven = true;
}

void CVoicePane::SetKeysHost(IVoiceKeysHost* pHost, CPaneTabs* pCallKeys)
{
    // CVoiceKeys keeps a reference to the host, so the host must outlive it or be replaced here
    // first. A null host removes the key actions; the buttons stay.
    m_pKeys.reset(pHost ? new CVoiceKeys(*pHost) : NULL);
    m_pCallKeys = pCallKeys;
}

BOOL CVoicePane::OnInitDialog()
{
    if (!m_bImagesGiven)
        return FALSE;
    CDialog::OnInitDialog();
    CWnd* pMain = GetParent();
    // The placeholders are the main window's children but the keys are the pane's, so CreateOver
    // is given the pane's rectangle as the origin.
    CRect rcOrigin = ControlClientRect(pMain, IDC_PH_PANE);
    for (int i = 0; i < kButtons; i++) {
        const KeyPlace& place = kButtonPlaces[i];
        CWnd* pPlaceholder = pMain->GetDlgItem(place.nPlaceholder);
        if (!pPlaceholder)
            continue;
        CSkinButton::CreateOver(&m_pButtons[i], pPlaceholder, this, rcOrigin, m_pImages[0], m_pImages[1],
                                m_pImages[2], place.nId);
        if (place.nTip)
            m_pButtons[i]->SetTooltip(place.nTip);
    }
    for (int i = 0; i < kTipButtons; i++) {
        const KeyPlace& place = kTipPlaces[i];
        CWnd* pPlaceholder = pMain->GetDlgItem(place.nPlaceholder);
        if (!pPlaceholder)
            continue;
        CSkinTipButton::CreateOver(&m_pTipButtons[i], pPlaceholder, this, rcOrigin, m_pImages[0], m_pImages[1],
                                   m_pImages[2], place.nId);
        m_pTipButtons[i]->SetImage(1, false);
        m_pTipButtons[i]->SetTooltip(place.nTip);
    }
    bool bPhoneBook = g_pAppData && g_pAppData->m_prefs.m_pri.m_bPhoneBook;
    // The key is hidden, not destroyed, so its slot stays filled and GetKeyWindow still finds it.
    // Missing application data counts as phone book off.
    if (m_pTipButtons[1] && m_pTipButtons[1]->GetSafeHwnd() && !bPhoneBook)
        m_pTipButtons[1]->ShowWindow(SW_HIDE);
    return TRUE;
}

CWnd* CVoicePane::GetKeyWindow(UINT nId) const
{
    if (nId >= (UINT)CVoiceKeys::kTalk && nId <= (UINT)CVoiceKeys::kClear)
        return m_pCallKeys ? (CWnd*)m_pCallKeys->GetKey(nId) : NULL;
    for (int i = 0; i < kButtons; i++)
        if (kButtonPlaces[i].nId == nId)
            return m_pButtons[i];
    for (int i = 0; i < kTipButtons; i++)
        if (kTipPlaces[i].nId == nId)
            return m_pTipButtons[i];
    return NULL;
}

void CVoicePane::OnKey(char chDisplay, char chKey, bool bPressed, bool bFromKeypad)
{
    if (m_pKeys)
        m_pKeys->OnKey(chDisplay, chKey, bPressed, bFromKeypad);
}

// A key's message carries its id as the message number and the mouse message in wParam. Numbers in
// the range that are no key's, such as 590, go on to CDialog.
LRESULT CVoicePane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= kCloseKey && message <= (UINT)CVoiceKeys::kPhoneBook && OnKeyMessage(message, wParam))
        return 1;
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CVoicePane::OnKeyMessage(UINT message, WPARAM wParam)
{
    const bool bPress = wParam == WM_LBUTTONDOWN;
    const bool bRelease = wParam == WM_LBUTTONUP;
    if (message == kCloseKey) {
        if (bRelease)
            PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    // Without a host the keys' messages are still claimed, but nothing is done for them.
    if (!m_pKeys)
        return IsKeyMessage(message);
    CVoiceKeys& keys = *m_pKeys;
    // Dial keys pass on both halves of the click, because OnKey handles press and release
    // separately.
    if (char ch = CVoiceKeys::KeyChar(message)) {
        if (bPress || bRelease)
            keys.OnKey(ch, ch, bPress, true);
        return true;
    }
    // Each key acts on a fixed half of the click: Talk and mute on release, End, volume, scratch
    // pad and phone book on press. Clear needs both halves and the tick count, so that a hold
    // longer than kClearAllMs can be told from a tap.
    switch (message) {
    case CVoiceKeys::kTalk:
        if (bRelease)
            keys.OnTalk();
        return true;
    case CVoiceKeys::kEnd:
        if (bPress)
            keys.OnEnd();
        return true;
    case CVoiceKeys::kClear:
        if (bPress || bRelease)
            keys.OnClear(bPress, ::GetTickCount());
        return true;
    case CVoiceKeys::kVolumeUp:
    case CVoiceKeys::kVolumeDown:
        if (bPress)
            keys.OnVolumeKey(message);
        return true;
    case CVoiceKeys::kMute:
        if (bRelease)
            keys.OnMuteKey();
        return true;
    case CVoiceKeys::kScratchPad:
        if (bPress)
            keys.OnScratchPadKey();
        return true;
    case CVoiceKeys::kPhoneBook:
        if (bPress)
            keys.OnPhoneBookKey();
        return true;
    }
    return false;
}

// The key gets the message from the queue as if from the mouse and then reports its id to the
// pane, so typed and clicked keys share OnKeyMessage.
void CVoicePane::Click(CWnd* pKey, UINT mouseMessage)
{
    if (pKey && pKey->GetSafeHwnd())
        pKey->PostMessage(mouseMessage, mouseMessage == WM_LBUTTONDOWN ? MK_LBUTTON : 0, kKeyPoint);
}

bool CVoicePane::PressKey(char ch, UINT message)
{
    // Without a session typed keys are not the keypad's: they go on as
    // typing, and Escape cannot reach a hang-up.
    if (!m_pKeys || !m_pKeys->IsSessionReady())
        return false;
    UINT nId = CVoiceKeys::MapKey(ch);
    if (!nId)
        return false;
    CWnd* pKey = GetKeyWindow(nId);
    // Talk and End act on one whole click, whichever PC key message came.
    if (nId == (UINT)CVoiceKeys::kTalk || nId == (UINT)CVoiceKeys::kEnd) {
        // s_nHeldKey is not touched here, so a digit held at the same time still gets its release
        // later.
        Click(pKey, WM_LBUTTONDOWN);
        Click(pKey, WM_LBUTTONUP);
        return true;
    }
    // Set only when a different key is down. If 2 (591) goes down while 1 (589) is held, 1 is
    // released first and 591 becomes the held key. An auto-repeated 1 finds no other key and is
    // simply pressed again.
    CWnd* pHeld = s_nHeldKey && s_nHeldKey != nId ? GetKeyWindow(s_nHeldKey) : NULL;
    if (message == WM_KEYDOWN) {
        Click(pHeld, WM_LBUTTONUP);
        Click(pKey, WM_LBUTTONDOWN);
        s_nHeldKey = nId;
    } else if (message == WM_KEYUP) {
        Click(pHeld, WM_LBUTTONUP);
        Click(pKey, WM_LBUTTONUP);
        s_nHeldKey = 0;
    }
    return true;
}

BOOL CVoicePane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (wParam >= kFirstMuteCommand && wParam <= kLastMuteCommand && m_pKeys)
        m_pKeys->ToggleMute();
    return CDialog::OnCommand(wParam, lParam);
}

void CVoicePane::OnPaint()
{
    CWnd* pMain = GetParent();
    // The background comes from the second bitmap, at the same rectangle that served as the keys'
    // origin, so picture and keys line up.
    PaintSkinPiece(this, m_pImages[1], pMain ? ControlClientRect(pMain, IDC_PH_PANE) : CRect());
}

HBRUSH CVoicePane::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC || !g_pAppData)
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkColor(g_pAppData->m_crBackground);
    // The brush stays the property of g_pAppData; Windows only borrows it for painting.
    return (HBRUSH)g_pAppData->m_brushBackground.GetSafeHandle();
}
