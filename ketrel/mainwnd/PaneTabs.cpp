// See PaneTabs.h. The keys are placed over the main window's placeholders
// and cut from its skin, so the strip looks like part of that picture.
#include "PaneTabs.h"

#include "SkinButton.h"
#include "SkinPiece.h"
#include "VoiceKeys.h"
#include "resource.h"

namespace {

struct CallKeyPlace {
    UINT nPlaceholder;
    UINT nId;
};
// Talk on the left, Clear in the middle, End on the right, as the skin
// draws them.
const CallKeyPlace kCallKeys[CPaneTabs::kKeys] = {
    {IDC_PH_KEY_TALK, CVoiceKeys::kTalk},
    {IDC_PH_KEY_CLEAR, CVoiceKeys::kClear},
    {IDC_PH_KEY_END, CVoiceKeys::kEnd},
};

}  // namespace

BEGIN_MESSAGE_MAP(CPaneTabs, CDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPaneTabs::CPaneTabs(CWnd* pVoicePane) : m_pVoicePane(pVoicePane), m_bImagesGiven(false)
{
    for (CPaletteBitmap*& pImage : m_pImages)
        pImage = NULL;
    // A key stays NULL when its placeholder is not found, and GetKey and the destructor rely on
    // that.
    for (CSkinButton*& pKey : m_pKeys)
        pKey = NULL;
}

// The strip owns its key objects; each window is destroyed before the object behind it is deleted.
CPaneTabs::~CPaneTabs()
{
    for (CSkinButton*& pKey : m_pKeys) {
        if (pKey && pKey->GetSafeHwnd())
            pKey->DestroyWindow();
        delete pKey;
        pKey = NULL;
    }
}

void CPaneTabs::SetImages(CPaletteBitmap* pFirst, CPaletteBitmap* pSecond, CPaletteBitmap* pThird)
{
    m_pImages[0] = pFirst;
    m_pImages[1] = pSecond;
    m_pImages[2] = pThird;
    m_bImagesGiven = true;
}

// m_pKeys runs in the order of kCallKeys, so one index serves both. Returns NULL for an unknown id
// and for a key that was not made, so callers must test the result.
CSkinButton* CPaneTabs::GetKey(UINT nId) const
{
    for (int i = 0; i < kKeys; i++)
        if (kCallKeys[i].nId == nId)
            return m_pKeys[i];
    return NULL;
}

BOOL CPaneTabs::OnInitDialog()
{
    if (!m_bImagesGiven)
        return FALSE;
    CDialog::OnInitDialog();
    CWnd* pMain = GetParent();
    // The key placeholders lie in the main window and not in the strip, so CreateOver also needs
    // the strip's own place there.
    CRect rcOrigin = ControlClientRect(pMain, IDC_PH_CALL_KEYS);
    for (int i = 0; i < kKeys; i++) {
        if (CWnd* pPlaceholder = pMain->GetDlgItem(kCallKeys[i].nPlaceholder))
            CSkinButton::CreateOver(&m_pKeys[i], pPlaceholder, this, rcOrigin, m_pImages[0], m_pImages[1],
                                    m_pImages[2], kCallKeys[i].nId);
    }
    return TRUE;
}

// A key's id doubles as its message number. The range test takes kTalk as the lowest and kClear as
// the highest id; a key numbered outside it would go to the base class instead. Such a message is
// answered with 1 even when the voice pane has no window to pass it to.
LRESULT CPaneTabs::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= (UINT)CVoiceKeys::kTalk && message <= (UINT)CVoiceKeys::kClear) {
        if (m_pVoicePane && m_pVoicePane->GetSafeHwnd())
            m_pVoicePane->PostMessage(message, wParam, lParam);
        return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CPaneTabs::OnPaint()
{
    CWnd* pMain = GetParent();
    // Image 1 is the one CPaneHost::SkinForMode picks for voice mode, the only mode in which the
    // strip is shown.
    PaintSkinPiece(this, m_pImages[1], pMain ? ControlClientRect(pMain, IDC_PH_CALL_KEYS) : CRect());
}
