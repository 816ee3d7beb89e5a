// The "General" page of the Options dialog.
#pragma once

#include <memory>

#include "PPPrefPage.h"
#include "PrefConnModel.h"
#include "app/CtrlGroupList.h"

class CPPPrefConn : public CPPPrefPage {
public:
    enum { IDD = CPrefConnModel::IDD };
    CPPPrefConn();
    CPrefConnModel m_values;
    void ShowModel() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnBoundChanged(UINT nId) override;

private:
    // The answer list's position of the model's state, and back.
    int m_nAnswerPos = -1;
    std::unique_ptr<CCtrlGroupList> m_pRows;
};
