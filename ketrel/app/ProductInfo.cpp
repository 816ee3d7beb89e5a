// The product identity: names from the string table, fixed for this
// edition (no branding file), and the application title built from them.
#include "ProductInfo.h"

#include "AppData.h"
#include "PaletteBitmap.h"
#include "resource.h"

// Supplies the product, company, carrier and SMS service names from string resources and keeps the
// two logo bitmaps, which it owns. Init stores the fixed names and the carrier's SMS entry, so it
// has to run before the getters that return stored names; the other texts are loaded afresh at
// each call. The logo and SMS getters also test the carrier flags in g_pAppData at the time of the
// call, and a null g_pAppData counts as flags off.
static CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

CProductInfo::CProductInfo()
    : m_bInitialised(0), m_nDeviceType(0), m_nOem(0), m_nCarrier(0), m_pMainLogo(NULL), m_pAboutLogo(NULL)
{
    static const UINT kServiceNames[] = {IDS_SMS_NETPOST, IDS_SMS_POCKETPOST, IDS_SMS_QUICKPOST};
    for (int i = 0; i < 3; i++) {
        m_smsServices[i].strName = LoadText(kServiceNames[i]);
        m_smsServices[i].nLimit = 10;
    }
    m_carrierSms.nLimit = 0;
}

CProductInfo::~CProductInfo()
{
    DeleteLogos();
}

// Resetting both pointers lets Init and the destructor each call this without deleting a bitmap
// twice.
void CProductInfo::DeleteLogos()
{
    delete m_pMainLogo;
    m_pMainLogo = NULL;
    delete m_pAboutLogo;
    m_pAboutLogo = NULL;
}

UINT CProductInfo::Init(UINT nDeviceType, UINT nCarrier, UINT nOem)
{
    m_nDeviceType = nDeviceType;
    m_nCarrier = nCarrier;
    m_nOem = nOem;
    m_strProductName = LoadText(IDS_PRODUCT_NAME);
    m_strCompanyName = LoadText(IDS_COMPANY_NAME);
    DeleteLogos();
    m_carrierSms.strName = m_smsServices[2].strName;
    m_carrierSms.nLimit = m_smsServices[2].nLimit;
    m_strCarrierName = LoadText(IDS_CARRIER_NAME);
    m_bInitialised = 1;
    return 1;
}

void CProductInfo::GetSmsServiceName(CString& strName, UINT& nLimit) const
{
    // Only the value 1 selects the carrier's entry, whose name is empty and limit 0 until Init
    // copies service 2 into it.
    const SmsService& service =
        g_pAppData && g_pAppData->m_prefs.m_pri.m_bTextBranding == 1 ? m_carrierSms : m_smsServices[2];
    strName = service.strName;
    nLimit = service.nLimit;
}

CString CProductInfo::GetDataWarningText() const
{
    return LoadText(IDS_DATA_WARNING);
}

CPaletteBitmap* CProductInfo::GetCarrierLogo() const
{
    // The bitmap stays owned here; UpdateCarrierLogo or Init may delete it, so a caller must not
    // keep the pointer across them.
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bLogos ? m_pMainLogo : NULL;
}

CPaletteBitmap* CProductInfo::GetCarrierAboutLogo() const
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bLogos ? m_pAboutLogo : NULL;
}

CString CProductInfo::GetDeviceWord(BOOL bCapitalise) const
{
    CString word = LoadText(IDS_DEVICE_WORD);
    if (bCapitalise && !word.IsEmpty()) {
        CString first = word.Left(1);
        first.MakeUpper();
        word = first + word.Mid(1);
    }
    return word;
}

CString CProductInfo::GetWindowTitle() const
{
    return m_strProductName + " " + GetAppName();
}

CString CProductInfo::GetAppName() const
{
    return LoadText(IDS_APP_NAME);
}

CString CProductInfo::GetAppNameText() const
{
    return GetAppName();
}

BOOL CProductInfo::UpdateCarrierLogo(int nServiceState)
{
    UINT resource = 0;
    switch (nServiceState) {
    case 2:
        resource = IDB_LOGO_SERVICE_2;
        break;
    case 5:
        resource = IDB_LOGO_SERVICE_5;
        break;
    case 14:
        resource = IDB_LOGO_SERVICE_14;
        break;
    }
    if (resource) {
        if (!m_pMainLogo)
            m_pMainLogo = new CPaletteBitmap;
        if (m_pMainLogo->Load(resource, TRUE))
            return TRUE;
    }
    // Reached for a state without a logo or when Load fails: state 3 leaves resource at 0, so the
    // previous state's logo is dropped instead of staying up.
    delete m_pMainLogo;
    m_pMainLogo = NULL;
    return TRUE;
}
