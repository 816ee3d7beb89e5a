// Both versions of a conflicting contact; the synchronisation writes the
// program's version to Outlook only on IDNO.
#include "DlgContactConflict.h"

#include "resource.h"

// Shows the thirteen fields of one contact twice, Outlook's and the program's, and turns the
// button pressed into the dialog's result. The constructor copies both sides, OnInitDialog puts
// the copies into the edits, and the two button handlers end the box with IDYES or IDNO. Tables,
// copies and edits share one index: entry 2 of the tables gives edits 1102 and 1104 for field 2.
const UINT CDlgContactConflict::s_outlookIds[kFields] = {1326, 1327, 1102, 1103, 1106, 1107, 1110,
                                                         1112, 1111, 1113, 1115, 1116, 1117};
// These ids do not rise with the field (7, 8 and 9 have 1118, 1120 and 1119), so they must be
// looked up here and not computed.
const UINT CDlgContactConflict::s_programIds[kFields] = {1328, 1329, 1104, 1105, 1108, 1109, 1114,
                                                         1118, 1120, 1119, 1123, 1125, 1124};

BEGIN_MESSAGE_MAP(CDlgContactConflict, CDialog)
    ON_BN_CLICKED(IDC_CONFLICT_TO_PROGRAM, &CDlgContactConflict::OnKeepOutlook)
    ON_BN_CLICKED(IDC_CONFLICT_TO_OUTLOOK, &CDlgContactConflict::OnKeepProgram)
END_MESSAGE_MAP()

CDlgContactConflict::CDlgContactConflict(const CContactStruct& outlook, const CContactStruct& program, CWnd* pParent)
    : CDialog(IDD, pParent)
{
    for (int i = 0; i < kFields; ++i) {
        m_outlook[i] = outlook.m_fields[i];
        m_program[i] = program.m_fields[i];
    }
}

BOOL CDlgContactConflict::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < kFields; ++i) {
        SetDlgItemText(s_outlookIds[i], m_outlook[i]);
        SetDlgItemText(s_programIds[i], m_program[i]);
    }
    SetDlgItemText(IDC_CONFLICT_TEXT, "The contact below has been modified in both Outlook and Ketrel.\n"
                                      "To resolve the conflict, choose which item to replace.");
    return TRUE;
}

void CDlgContactConflict::OnKeepOutlook()
{
    EndDialog(IDYES);
}

void CDlgContactConflict::OnKeepProgram()
{
    EndDialog(IDNO);
}
