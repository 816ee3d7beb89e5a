// The Options dialog without its window: which pages it holds, the order
// it fills and applies them in, when OK and Cancel must apply and save,
// Restore Defaults and the modem reset a page asks for.
#pragma once

#include <vector>

#include "PrefPage.h"

class CPreferences;
class CPrefSoundModel;

class CPrefDialogModel {
public:
    CPrefDialogModel(CPreferences& prefs, IPrefMainWindow& main, IPrefUi& ui);

    void SetTimeout(DWORD dwTimeout) { m_context.dwTimeout = dwTimeout; }
    void SetFlags(const PrefFlags& flags) { m_context.flags = flags; }
    const PrefFlags& Flags() const { return m_context.flags; }
    // Pages are held by dialog id; one not added is neither filled nor
    // applied.
    void AddPage(CPrefPage* pPage);
    CPrefPage* Page(UINT nPageId) const;
    // Each page's reads at open, in the order they were added (the pages'
    // windows do this themselves when they are made).
    void InitPages();

    // nPageId -1: every page, no mask set; otherwise that page only,
    // marked fully changed.
    void FillPages(const UserPrefs& prefs, BOOL bFromDefaults, int nPageId);
    // Fills every page from the working set, as the dialog opens.
    void Open();
    // Collects every page; one failure does not stop the next step. TRUE
    // when nothing failed.
    BOOL ApplyPages();

    // What enables Apply; the window shows it.
    void EnableApply(BOOL bOn) { m_bApplyPending = bOn; }
    BOOL IsApplyPending() const { return m_bApplyPending; }
    // Any page changed, Apply enabled, or the modem's volume moved.
    BOOL NeedsApply();

    // OK: applies and saves when needed.
    void Ok();
    void Apply();
    // Restore Defaults with the user's answer; the active page's id for
    // "No".
    void RestoreDefaults(int nAnswer, UINT nActivePageId);
    // Cancel: asks when there is something to save; FALSE when the user
    // cancelled the close.
    BOOL Cancel();
    // Lock Now and Check Now close without asking.
    void SetCloseWithoutAsking() { m_bCloseWithoutAsking = TRUE; }
    // As the dialog goes: an Apply whose values no OK or confirmed Cancel
    // saved is saved now, or the next start would lose it.
    void Closing();

    static const UINT kFillOrder[9];
    static const UINT kApplyOrder[9];

private:
    void SaveUserPrefs();

    CPreferences& m_prefs;
    IPrefMainWindow& m_main;
    IPrefUi& m_ui;
    PrefApplyContext m_context;
    std::vector<CPrefPage*> m_pages;
    BOOL m_bApplyPending = FALSE;
    BOOL m_bCloseWithoutAsking = FALSE;
    BOOL m_bAppliedUnsaved = FALSE;
};
