// The "Sounds" page of the Options dialog.
#pragma once

#include <memory>

#include "PPPrefPage.h"
#include "PrefSoundModel.h"
#include "app/CtrlGroupList.h"

// Adds to the common page a volume slider, sound file buttons and an enable switch, which need the
// overrides of ShowModel, WindowProc and OnBoundChanged.
class CPPPrefSound : public CPPPrefPage {
public:
    enum { IDD = CPrefSoundModel::IDD };
    CPPPrefSound();
    CPrefSoundModel m_values;
    void ShowModel() override;
    void UpdateEnabling();

protected:
    BOOL OnInitDialog() override;
    BOOL OnPageCommand(UINT nId, UINT nCode) override;
    void OnBoundChanged(UINT nId) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BrowseSoundFile(int nRow);
    std::unique_ptr<CCtrlGroupList> m_pRows;
    // One icon handle serves the play buttons of all rows.
    HICON m_hPlay = NULL;
};
