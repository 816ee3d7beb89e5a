// Which product this is and under which names: product, company, carrier,
// the carrier's SMS service and logos, and the application title that
// captions the main window and every message box.
#pragma once

#include <afxwin.h>

class CPaletteBitmap;

class CProductInfo : public CWnd {
public:
    CProductInfo();
    virtual ~CProductInfo();

    // Device type 0, carrier 1, OEM 0 are all this program knows; 1.
    UINT Init(UINT nDeviceType = 0, UINT nCarrier = 1, UINT nOem = 0);

    CString GetProductName() const { return m_strProductName; }
    CString GetCompanyName() const { return m_strCompanyName; }
    CString GetCarrierName() const { return m_strCarrierName; }
    void GetSmsServiceName(CString& strName, UINT& nLimit) const;
    CString GetDataWarningText() const;
    CPaletteBitmap* GetCarrierLogo() const;
    CPaletteBitmap* GetCarrierAboutLogo() const;
    CString GetDeviceWord(BOOL bCapitalise) const;
    // The product name, one blank and "Ketrel".
    CString GetWindowTitle() const;
    CString GetAppName() const;
    CString GetAppNameText() const;
    // The main logo of the modem's service state (none for most); TRUE.
    BOOL UpdateCarrierLogo(int nServiceState);

private:
    void DeleteLogos();

    struct SmsService {
        CString strName;
        UINT nLimit;
    };

    UINT m_bInitialised;
    UINT m_nDeviceType;
    CString m_strProductName;
    UINT m_nOem;
    CString m_strCompanyName;
    UINT m_nCarrier;
    CPaletteBitmap* m_pMainLogo;
    CPaletteBitmap* m_pAboutLogo;
    CString m_strCarrierName;
    SmsService m_smsServices[3];
    SmsService m_carrierSms;
};
