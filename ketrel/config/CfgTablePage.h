// The window side of a page whose fields are a table (CCfgFieldModel):
// the pattern of pages without NAM, walking the table to limit the edits,
// fill the lists, show what was read, take each change into the model as
// it happens, check on leaving the page and write in Apply. A page adds
// only what its table cannot say.
#pragma once

#include "CfgFieldModel.h"
#include "CfgPlainPage.h"

class CCfgTablePage : public CCfgPlainPage {
public:
    // nFirstFocus: the control that takes the focus when the page shows.
    CCfgTablePage(UINT nIDTemplate, CCfgFieldModel& model, UINT nFirstFocus);

    BOOL IsModified() override { return m_model.IsModified(); }
    BOOL Validate() override;
    BOOL Apply() override;

protected:
    void OnInitPage() override;
    void ResetFlags() override;
    void LoadFromModem() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // After every load, for what the page shows beyond its fields.
    virtual void OnLoaded() {}
    // After a write, before the reload.
    virtual void OnWritten() {}

    void ShowField(int nField);

    CCfgFieldModel& m_model;

private:
    void StoreControl(int nField, int nPart);

    UINT m_nFirstFocus;
};
