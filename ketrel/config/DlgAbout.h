// The About dialog: the maker's and the carrier's logos, a button to the
// maker's web site, the General, ZJVesta and Radio pages, and "Ret Info"
// for a returned unit while a debug switch is on.
#pragma once

#include <afxdlgs.h>

#include <vector>

#include "AboutModel.h"
#include "resource.h"

class CPaletteBitmap;

// An About page: read-only edits filled from the values it loads.
class CPPZjAboutPage : public CPropertyPage {
public:
    explicit CPPZjAboutPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}
    // Reads the values again and shows them.
    void Reload();

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void LoadValues() = 0;
    void Bind(UINT nId, CString& field) { m_fields.push_back({nId, &field}); }

private:
    struct Field {
        UINT nId;
        CString* pText;
    };
    std::vector<Field> m_fields;
};

class CPPZjAboutGeneral : public CPPZjAboutPage {
public:
    enum { IDD = IDD_ABOUT_GENERAL };
    // The page loads again on this message.
    enum { kReloadMessage = WM_USER + 100 };
    CPPZjAboutGeneral();
    AboutGeneral m_values;

protected:
    void LoadValues() override { m_values = CAboutModel::ReadGeneral(AboutFacts::FromAppData()); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CPPZjAboutZj : public CPPZjAboutPage {
public:
    enum { IDD = IDD_ABOUT_ZJ };
    CPPZjAboutZj();
    AboutZj m_values;

protected:
    void LoadValues() override { m_values = CAboutModel::ReadZj(AboutFacts::FromAppData()); }
};

class CPPZjAboutRf : public CPPZjAboutPage {
public:
    enum { IDD = IDD_ABOUT_RF };
    CPPZjAboutRf();
    AboutRadio m_values;

protected:
    void LoadValues() override { m_values = CAboutModel::ReadRadio(AboutFacts::FromAppData()); }
};

class CDlgRetInfo : public CDialog {
public:
    enum { IDD = IDD_RET_INFO };
    explicit CDlgRetInfo(CWnd* pParent = NULL) : CDialog(IDD, pParent) {}

protected:
    BOOL OnInitDialog() override;
};

class CDlgAbout : public CDialog {
public:
    enum { IDD = IDD_ABOUT };
    explicit CDlgAbout(CWnd* pParent = NULL);
    ~CDlgAbout() override;

    // Opens the maker's web address; tests put their own in its place.
    static BOOL (*s_pfnOpenWebSite)(LPCSTR lpszAddress);
    void OpenMakerWebSite();

    CPPZjAboutGeneral m_pageGeneral;
    CPPZjAboutZj m_pageZj;
    CPPZjAboutRf m_pageRf;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void AddPages();
    void OnRetInfo();
    void Paint();
    CRect ItemRect(UINT nId);

    CPropertySheet m_sheet;
    CPaletteBitmap* m_pLogo = nullptr;
};
