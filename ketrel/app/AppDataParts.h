// The objects the application data holds for the subsystems built on top of
// the foundation, and what start-up, shut-down and the pending update ask
// of them: the Mobile IP profile store, the call log, the two SMS stores
// and the version-information manager. The program puts its own in place
// before it builds CAppData; without one the data object holds none of
// them (their pointers stay NULL) and its loads and saves find nothing to
// do.
#pragma once

#include <afx.h>

class CDatMIP;
class CLogList;
class CSMSBox;
class CVIFMgr;

class IAppDataParts {
public:
    virtual ~IAppDataParts() {}

    // Each a new object, or NULL when it could not be made.
    virtual CDatMIP* NewMipStore() { return NULL; }
    virtual CLogList* NewCallLog() { return NULL; }
    virtual CVIFMgr* NewVifMgr() { return NULL; }
    virtual CSMSBox* NewSmsStore(LPCSTR /*lpszFileName*/) { return NULL; }
    // Frees what the New calls made; NULL is nothing.
    virtual void Delete(CDatMIP* /*pStore*/) {}
    virtual void Delete(CLogList* /*pLog*/) {}
    virtual void Delete(CVIFMgr* /*pVif*/) {}
    virtual void Delete(CSMSBox* /*pStore*/) {}

    // FALSE when the file could not be read.
    virtual BOOL LoadCallLog(CLogList& /*log*/) { return TRUE; }
    virtual BOOL LoadSmsStore(CSMSBox& /*store*/) { return TRUE; }
    virtual void SaveCallLog(CLogList& /*log*/) {}
    // Saves the store when it changed: FALSE, with the text to show, only
    // for a failure nobody has been told of yet.
    virtual BOOL SaveSmsStoreAtExit(CSMSBox& /*store*/, CString* /*pstrFailure*/) { return TRUE; }

    // Makes the manager's hidden window (parent the desktop, that control
    // id) and loads the installed release's version file from that path.
    virtual void StartVifMgr(CVIFMgr& /*vif*/, UINT /*nId*/, LPCSTR /*lpszPath*/) {}
    // Destroys its window when it has one.
    virtual void StopVifMgr(CVIFMgr& /*vif*/) {}
    // The fetched version file names a newer release than the installed one.
    virtual BOOL IsUpdateNewer(CVIFMgr& /*vif*/) { return FALSE; }
    // The downloaded update program may start: TRUE; else FALSE with the
    // log text of the reason.
    virtual BOOL CheckUpdateSignature(LPCSTR /*lpszPath*/, CString* pstrReason)
    {
        *pstrReason = "Update refused: signature not checked";
        return FALSE;
    }

    // NULL puts back the one that holds nothing.
    static void Set(IAppDataParts* pParts);
    static IAppDataParts& Get();
};
