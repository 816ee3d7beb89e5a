// The Mobile IP Profile dialog: the technician's view of every field of
// one profile. The caller hands a copy in, runs the dialog and takes the
// record back after IDOK; only the shown fields change, and nothing is
// written here. The secrets stay masked, profile 0's in hexadecimal.
#pragma once

#include <afxwin.h>

#include "DatMIP.h"
#include "MipAccountForms.h"
#include "resource.h"

class CDlgMIPProfile : public CDialog {
public:
    enum { IDD = IDD_MIP_PROFILE };
    explicit CDlgMIPProfile(CWnd* pParent = NULL);

    MipProfile m_profile;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL Validate(const MipProfileForm& form);

    MipProfileForm m_form;
};

// The octet edits of an address, shared with the account dialog.
extern const UINT g_nHomeOctetIds[4];
extern const UINT g_nPrimaryOctetIds[4];
extern const UINT g_nSecondaryOctetIds[4];
void PutOctets(CWnd* pDlg, const UINT* pIds, const OctetTexts& texts);
void GetOctets(CWnd* pDlg, const UINT* pIds, OctetTexts& texts);
// Focuses the refused control and shows why; the range message through
// the program's range check, as every range edit does.
void ShowFormError(CWnd* pDlg, const FormError& error);
