// The "Messaging" page of the Options dialog.
#pragma once

#include "PPPrefPage.h"
#include "PrefSmsModel.h"

class CPPPrefSMS : public CPPPrefPage {
public:
    enum { IDD = CPrefSmsModel::IDD };
    CPPPrefSMS();
    // The bindings point into this model, so it must live as long as the page.
    CPrefSmsModel m_values;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnPageCommand(UINT nId, UINT nCode) override;
    void OnBoundChanged(UINT nId) override;

private:
    // Needs the page's controls, so call it from OnInitDialog onwards.
    void EnableCallBackChange();
};
