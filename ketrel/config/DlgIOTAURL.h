// "IOTA URL Application": a technician starts an over-the-air provisioning
// session against a chosen server, stops it, or asks the provisioning
// library to restore its factory defaults, and watches the library's
// results as status lines. The five newest server addresses are kept.
#pragma once

#include <afxwin.h>

#include <vector>

#include "resource.h"

class CQeIOTAHelper;

// The remembered server addresses, newest first, under the user's IOTA key.
class CIotaUrlList {
public:
    enum { kKept = 5 };
    explicit CIotaUrlList(const CString& strKey) : m_strKey(strKey), m_urls(kKept) {}
    void Load();
    void Save() const;
    // The list grows; only the first five are shown and kept.
    void Add(const CString& strUrl) { m_urls.insert(m_urls.begin(), strUrl); }
    std::vector<CString> Shown() const { return {m_urls.begin(), m_urls.begin() + kKept}; }

    // The status lines of the library's results.
    static CString ReadResultText(LPARAM lParam);
    static CString PostResultText(LPARAM lParam);

private:
    CString m_strKey;
    std::vector<CString> m_urls;
};

class CDlgIOTAURL : public CDialog {
public:
    enum { IDD = IDD_IOTA_URL };
    // pHelper: the main window's provisioning session; none takes it from
    // the main window.
    explicit CDlgIOTAURL(CWnd* pParent = NULL, CQeIOTAHelper* pHelper = NULL);
    ~CDlgIOTAURL() override;

    // The provisioning library's results, passed on by the main window.
    void OnReadFileCompleted(WPARAM wParam, LPARAM lParam);
    void OnPostFileCompleted(WPARAM wParam, LPARAM lParam);
    void AppendStatus(const CString& strText);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    CQeIOTAHelper* Helper();
    void OnStart();
    void OnStop();
    void OnRestore();
    void OnUrlDropDown();
    void EnableControls(BOOL bEnable);

    CQeIOTAHelper* m_pHelper;
    CIotaUrlList* m_pUrls = nullptr;
};
