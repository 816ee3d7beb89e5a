// The Options dialog's decisions; see PrefDialogModel.h.
#include "PrefDialogModel.h"

#include "PrefSoundModel.h"
#include "VyxCdma1x.h"
#include "app/AppData.h"
#include "app/Preferences.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Runs the option pages through one cycle: Init reads, Fill loads a preference set, Save collects
// into the working set of m_prefs, and SaveUserPrefs ends it. The pages share m_context, which
// carries flags and timeout in and a reset request out, so SetFlags and SetTimeout belong before
// InitPages and Open. Changed bits, the pending flag and the modem's volume together decide
// whether OK or Cancel has work. m_bAppliedUnsaved bridges an apply and the later save, and
// Closing settles what is left.
const int kLogHigh = 2;
const int kLogError = 3;
const char kLogSource[] = "DlgPref";

// NeedsApply casts the page held under this id without a runtime check, so that page must be a
// CPrefSoundModel.
const UINT kSoundsPage = 165;

}  // namespace

// Sounds, General, Display, Data, Security, Messaging, Voice, Advanced,
// Network.
const UINT CPrefDialogModel::kFillOrder[9] = {165, 162, 164, 383, 289, 291, 270, 1598, 1599};
// General, Display, Data, Security, Messaging, Sounds, Voice, Advanced,
// Network.
const UINT CPrefDialogModel::kApplyOrder[9] = {162, 164, 383, 289, 291, 165, 270, 1598, 1599};

PrefFlags PrefFlags::FromAppData()
{
    PrefFlags flags;
    // The member defaults stand here; bSecureConfig FALSE and bAdministrator TRUE make
    // ShowsVehiclePages answer TRUE.
    if (!g_pAppData)
        return flags;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    flags.nCarrierId = pri.m_nCarrierId;
    flags.bVoice = pri.m_bVoice == 1;
    flags.bSingleNam = pri.m_bSingleNam == 1;
    flags.bCircuitData = pri.m_bIs95Data != 0;
    flags.bFax = pri.m_bFax != 0;
    flags.bCallLog = pri.m_bCallLog != 0;
    flags.bPhoneBook = pri.m_bPhoneBook != 0;
    flags.bUpdateCheck = pri.m_bWebUpdate != 0;
    flags.bEnhancedAck = pri.m_bMoSms != 0;
    flags.bOutgoingOptions = pri.m_bMoSms != 0;
    CUtility* pUtility = g_pUtility;
    flags.bSecureConfig = pUtility && pUtility->m_bSecureConfiguration;
    flags.bAdministrator = s_pfnIsAdministrator ? s_pfnIsAdministrator() : FALSE;
    flags.nRemoteAccessMode = pri.m_bRemoteAccess ? g_pAppData->m_Ymr.GetYmrMode() : 0;
    return flags;
}

// Replaceable, so the administrator answer can be set without asking the system; a null pointer
// makes FromAppData answer FALSE.
BOOL (*PrefFlags::s_pfnIsAdministrator)() = &CUtility::IsAdministrator;

CPrefDialogModel::CPrefDialogModel(CPreferences& prefs, IPrefMainWindow& main, IPrefUi& ui)
    : m_prefs(prefs), m_main(main), m_ui(ui)
{
    m_context.pMain = &main;
    m_context.pUi = &ui;
}

void CPrefDialogModel::AddPage(CPrefPage* pPage)
{
    // The first page under an id wins; null and repeats are ignored. Only the pointer is kept, so
    // a page must outlive the model.
    if (pPage && !Page(pPage->PageId()))
        m_pages.push_back(pPage);
}

CPrefPage* CPrefDialogModel::Page(UINT nPageId) const
{
    for (CPrefPage* pPage : m_pages)
        if (pPage->PageId() == nPageId)
            return pPage;
    return nullptr;
}

void CPrefDialogModel::InitPages()
{
    for (CPrefPage* pPage : m_pages)
        pPage->Init(m_context.flags, m_context.dwTimeout);
}

void CPrefDialogModel::FillPages(const UserPrefs& prefs, BOOL bFromDefaults, int nPageId)
{
    if (nPageId == -1) {
        for (UINT id : kFillOrder)
            if (CPrefPage* pPage = Page(id))
                pPage->Fill(prefs, bFromDefaults, m_context.dwTimeout);
        return;
    }
    if (CPrefPage* pPage = Page((UINT)nPageId)) {
        pPage->Fill(prefs, bFromDefaults, m_context.dwTimeout);
        // Marking makes the next Save take the restored values: the Display page gets 0x3FF, so
        // all its boxes are written. An id with no page changes nothing.
        pPage->Mark(pPage->FullMask());
    }
}

void CPrefDialogModel::Open()
{
    UserPrefs copy = m_prefs.m_user;
    FillPages(copy, FALSE, -1);
    EnableApply(FALSE);
}

BOOL CPrefDialogModel::ApplyPages()
{
    UserPrefs& user = m_prefs.m_user;
    // The request belongs to one apply; a TRUE left from the last one would reset the modem again.
    m_context.bResetNeeded = FALSE;
    BOOL bFailed = FALSE;
    for (UINT id : kApplyOrder)
        if (CPrefPage* pPage = Page(id))
            if (!pPage->Save(user, m_context))
                bFailed = TRUE;
    // Read after every Save, so the strip shows the new values. Sound enabled with the
    // incoming-call sound off, 1 and 0, passes TRUE for sound off.
    m_main.SetApplyIndicators(user.m_nAutoAnswer != 0, !(user.m_nSoundEnable && user.m_nIncomingCall));
    m_main.RefreshAfterApply();
    if (bFailed)
        m_ui.Ask(IDS_PREF_APPLY_FAILED, MB_OK | MB_ICONINFORMATION);
    // Set after a failure too, since the other pages have already put their values in the working
    // set.
    m_bAppliedUnsaved = TRUE;
    if (IsShuttingDown())
        return !bFailed;
    // One reset serves all pages, after the last of them has written. Its failure is logged but
    // does not change the result.
    if (m_context.bResetNeeded) {
        if (VyxResetModem() == 0) {
            m_main.ResetConnState();
            CUtility::LogMessage("Api ResetCard", kLogSource, kLogHigh, __LINE__);
        } else {
            CUtility::LogMessage("Api ResetCard Failed!", kLogSource, kLogError, __LINE__);
        }
    }
    return !bFailed;
}

BOOL CPrefDialogModel::NeedsApply()
{
    for (CPrefPage* pPage : m_pages)
        if (pPage->NeedsApply())
            return TRUE;
    if (m_bApplyPending)
        return TRUE;
    // Asked last because it costs a modem read. A missing page stays null through the cast and
    // counts as unchanged.
    CPrefSoundModel* pSound = static_cast<CPrefSoundModel*>(Page(kSoundsPage));
    return pSound && pSound->VolumeChanged(m_context.dwTimeout);
}

void CPrefDialogModel::SaveUserPrefs()
{
    m_prefs.SaveUserPrefs();
    m_bAppliedUnsaved = FALSE;
}

void CPrefDialogModel::Ok()
{
    if (NeedsApply()) {
        ApplyPages();
        EnableApply(FALSE);
        if (!IsShuttingDown())
            SaveUserPrefs();
    }
}

void CPrefDialogModel::Apply()
{
    ApplyPages();
    EnableApply(FALSE);
}

void CPrefDialogModel::RestoreDefaults(int nAnswer, UINT nActivePageId)
{
    if (nAnswer != IDYES && nAnswer != IDNO)
        return;
    // The defaults go into a local set, so the working set keeps its values until an apply.
    UserPrefs defaults;
    m_prefs.GetDefaults(defaults);
    if (nAnswer == IDNO) {
        FillPages(defaults, TRUE, (int)nActivePageId);
        return;
    }
    FillPages(defaults, TRUE, -1);
    EnableApply(TRUE);
    // Filling every page sets no bits, so they are set here. The mask can be narrower than for a
    // single page: Security gives 0x01 here and 0x3FF alone.
    for (CPrefPage* pPage : m_pages)
        pPage->Mark(pPage->RestoreAllMask());
}

BOOL CPrefDialogModel::Cancel()
{
    if (!m_bCloseWithoutAsking && NeedsApply()) {
        int nAnswer = m_ui.Ask(IDS_PREF_SAVE_CHANGES, MB_YESNOCANCEL | MB_ICONQUESTION);
        // Shutdown can begin while the question is up; the answer is then ignored and the dialog
        // closes without applying.
        if (IsShuttingDown())
            return TRUE;
        if (nAnswer == IDCANCEL)
            return FALSE;
        if (nAnswer == IDYES) {
            ApplyPages();
            EnableApply(FALSE);
            if (!IsShuttingDown())
                SaveUserPrefs();
        }
    }
    return TRUE;
}

void CPrefDialogModel::Closing()
{
    if (m_bAppliedUnsaved && !IsShuttingDown())
        SaveUserPrefs();
}
