// The "Display" page of the Options dialog.
#pragma once

#include <memory>

#include "PPPrefPage.h"
#include "PrefScreenModel.h"
#include "app/CtrlGroupList.h"

// Keeps the page's model and the list that lays out its rows.
class CPPPrefScreen : public CPPPrefPage {
public:
    enum { IDD = CPrefScreenModel::IDD };
    CPPPrefScreen();
    CPrefScreenModel m_values;

protected:
    BOOL OnInitDialog() override;

private:
    // Null until OnInitDialog makes it.
    std::unique_ptr<CCtrlGroupList> m_pRows;
};
