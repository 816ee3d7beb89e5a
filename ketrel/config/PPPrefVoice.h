// The "Voice" page of the Options dialog; Enter on it is the dialog's OK.
#pragma once

#include "PPPrefPage.h"
#include "PrefVoiceModel.h"

class CPPPrefVoice : public CPPPrefPage {
public:
    enum { IDD = CPrefVoiceModel::IDD };
    CPPPrefVoice();
    CPrefVoiceModel m_values;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
