/*
 * Connects the application data to the program's concrete stores, update manager and dial-up
 * entries through two interfaces. UseProgramParts registers one object for each, and start-up
 * calls it before it creates CAppData. CProgramParts has no state of its own: it creates objects,
 * passes calls on to them and deletes them.
 */
#include "ProgramParts.h"

#include <new>

#include "app/AppDataParts.h"
#include "app/DialupEntries.h"
#include "config/DatMIP.h"
#include "maintenance/UpdateSignature.h"
#include "maintenance/VIFMgr.h"
#include "messaging/LogList.h"
#include "messaging/SMSBox.h"
#include "session/DunLayerBinding.h"

namespace {

class CProgramParts : public IAppDataParts {
public:
    CDatMIP* NewMipStore() override { return new CDatMIP; }
    CLogList* NewCallLog() override { return new CLogList; }
    CVIFMgr* NewVifMgr() override { return new CVIFMgr; }
    // Gives NULL when memory runs out, where the other New methods throw.
    CSMSBox* NewSmsStore(LPCSTR lpszFileName) override { return new (std::nothrow) CSMSBox(lpszFileName); }
    void Delete(CDatMIP* pStore) override { delete pStore; }
    void Delete(CLogList* pLog) override { delete pLog; }
    void Delete(CVIFMgr* pVif) override { delete pVif; }
    void Delete(CSMSBox* pStore) override { delete pStore; }

    BOOL LoadCallLog(CLogList& log) override { return log.Load(); }
    BOOL LoadSmsStore(CSMSBox& store) override { return store.Load(); }
    void SaveCallLog(CLogList& log) override { log.Save(); }
    BOOL SaveSmsStoreAtExit(CSMSBox& store, CString* pstrFailure) override
    {
        // Save is tried only on a changed store. FALSE, with the text filled in, means a failure
        // the user has not been told of yet.
        if (!store.m_bDirty || store.Save() || !store.IsSaveFailureUntold())
            return TRUE;
        *pstrFailure = CSMSBox::SaveFailedText(store.GetPath());
        return FALSE;
    }

    void StartVifMgr(CVIFMgr& vif, UINT nId, LPCSTR lpszPath) override
    {
        // The file is loaded only once the hidden window exists; if Create fails, nothing is
        // loaded.
        if (vif.Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), CWnd::GetDesktopWindow(), nId)) {
            vif.LoadLocalVIF(lpszPath);
            vif.ShowWindow(SW_HIDE);
        }
    }
    void StopVifMgr(CVIFMgr& vif) override
    {
        // The window may never have been created.
        if (vif.GetSafeHwnd())
            vif.DestroyWindow();
    }
    BOOL IsUpdateNewer(CVIFMgr& vif) override { return vif.IsUpdateNewer(); }
    BOOL CheckUpdateSignature(LPCSTR lpszPath, CString* pstrReason) override
    {
        CUpdateSignature::Result result = CUpdateSignature::CheckWithSetting(lpszPath);
        *pstrReason = CUpdateSignature::Describe(result);
        return result == CUpdateSignature::Accepted;
    }
};

}  // namespace

void UseProgramParts()
{
    // Static, because the interfaces keep these addresses until shut-down.
    static CProgramParts s_parts;
    static CDialupEntriesBinding s_dialup;
    IAppDataParts::Set(&s_parts);
    IDialupEntries::Set(&s_dialup);
}
