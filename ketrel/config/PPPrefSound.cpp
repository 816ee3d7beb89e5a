// The "Sounds" page; see PPPrefSound.h.
#include "PPPrefSound.h"

#include <afxcmn.h>

#include "DlgPref.h"
#include "app/AppData.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Ties four rows of controls to the sound model through kRows, whose order must match the model's
// row numbers. The constructor binds boxes and edits; the slider has no binding, so ShowModel sets
// it and WindowProc reads it back. Play and Browse presses reach OnPageCommand, which finds the
// row from the button's id.
enum : UINT { kEnable = 1146, kSlider = 1059, kVolumeGroup = 1409, kMin = 1414, kMax = 1415, kPicture = 1416 };

// Per event row: check box, file edit, play and Browse.
const UINT kRows[CPrefSoundModel::kRows][4] = {
    {1046, 1147, 1004, 1148},
    {1047, 1042, 1005, 1149},
    {1048, 1043, 1006, 1150},
    {1049, 1044, 1007, 1151},
};

}  // namespace

CPPPrefSound::CPPPrefSound() : CPPPrefPage(IDD, m_values)
{
    BindCheck(kEnable, 0, m_values.m_bEnable);
    for (int row = 0; row < CPrefSoundModel::kRows; ++row) {
        BindCheck(kRows[row][0], 0, m_values.m_bOn[row]);
        BindText(kRows[row][1], 0, m_values.m_strFile[row]);
    }
}

BOOL CPPPrefSound::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_hPlay = (HICON)LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_PREF_PLAY), IMAGE_ICON, 16, 16, 0);
    for (const auto& row : kRows)
        GetDlgItem(row[2])->SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)m_hPlay);
    CSliderCtrl* pSlider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider));
    pSlider->SetRange(0, CPrefSoundModel::kMaxVolume);
    pSlider->SetTicFreq(1);
    if (m_pOwner)
        m_pOwner->InitPageModel(m_values);
    UpdateEnabling();
    // The incoming call row is hidden whatever the model says, though its controls stay bound.
    for (UINT id : kRows[CPrefSoundModel::IncomingCall])
        ShowControl(id, FALSE);
    if (!m_values.m_bShowVoiceRows) {
        for (UINT id : {kEnable, kVolumeGroup, kMin, kMax, kPicture, kSlider})
            ShowControl(id, FALSE);
        for (int row : {CPrefSoundModel::CallAlert, CPrefSoundModel::NewVoiceMail})
            for (UINT id : kRows[row])
                ShowControl(id, FALSE);
    }
    m_pRows.reset(new CCtrlGroupList(this, 10, 4));
    m_pRows->AddKey(GetDlgItem(kEnable));
    // The row's check box is the key and its other three controls are members, hence the start at
    // 1.
    for (const auto& row : kRows)
        for (int i = 1; i < 4; ++i)
            m_pRows->AddMember(GetDlgItem(row[0]), GetDlgItem(row[i]));
    m_pRows->Layout();
    ShowModel();
    return TRUE;
}

void CPPPrefSound::ShowModel()
{
    CPPPrefPage::ShowModel();
    // ShowModel may be called before the window exists, when there is no slider to set.
    if (GetSafeHwnd())
        static_cast<CSliderCtrl*>(GetDlgItem(kSlider))->SetPos(m_values.m_nVolume);
}

void CPPPrefSound::UpdateEnabling()
{
    // Without the voice rows the enable box is hidden, so it must not grey the row that remains.
    if (!GetSafeHwnd() || !m_values.m_bShowVoiceRows)
        return;
    for (const auto& row : kRows)
        for (UINT id : row)
            GetDlgItem(id)->EnableWindow(m_values.m_bEnable);
}

void CPPPrefSound::OnBoundChanged(UINT nId)
{
    if (nId == kEnable)
        UpdateEnabling();
}

LRESULT CPPPrefSound::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // TB_ENDTRACK ends a slider movement, so a drag marks the page changed once and not at each
    // step. The position is read from the control because this notification does not carry it.
    if (message == WM_HSCROLL && LOWORD(wParam) == TB_ENDTRACK) {
        m_values.m_nVolume = static_cast<CSliderCtrl*>(GetDlgItem(kSlider))->GetPos();
        Changed(0);
    }
    return CPPPrefPage::WindowProc(message, wParam, lParam);
}

BOOL CPPPrefSound::OnPageCommand(UINT nId, UINT)
{
    for (int row = 0; row < CPrefSoundModel::kRows; ++row) {
        if (nId == kRows[row][2]) {
            // Plays the path held in the model, so a file just chosen with Browse can be heard
            // before it is saved.
            CUtility::PlaySoundFile(m_values.m_strFile[row], 0, SND_ASYNC | SND_FILENAME, 0, 0);
            return TRUE;
        }
        if (nId == kRows[row][3]) {
            BrowseSoundFile(row);
            return TRUE;
        }
    }
    return FALSE;
}

void CPPPrefSound::BrowseSoundFile(int nRow)
{
    CString filter;
    filter.LoadString(IDS_PREF_SOUND_FILTER);
    CFileDialog dialog(TRUE, "wav", NULL, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter,
                       GetParent());
    CString folder = g_pAppData ? g_pAppData->m_strAppDir : CString();
    // The dialog structure keeps a bare pointer, so folder must live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    INT_PTR result = dialog.DoModal();
    if (IsShuttingDown() || result != IDOK)
        return;
    m_values.m_strFile[nRow] = dialog.GetPathName();
    Changed(0);
    ShowModel();
}
