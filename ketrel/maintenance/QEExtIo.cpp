#include "QEExtIo.h"

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

CQEExtIo* CQEExtIo::GetInstance()
{
    static CQEExtIo s_instance;
    return &s_instance;
}

void CQEExtIo::ShowIoStatus()
{
    CDlgNotYet(IDD_IO_STATUS_NOT_YET).DoModal();
}

void CQEExtIo::ShowAnalogConfig()
{
    CDlgNotYet(IDD_IO_ANALOG_NOT_YET).DoModal();
}

void CQEExtIo::ShowDigitalConfig()
{
    CDlgNotYet(IDD_IO_DIGITAL_NOT_YET).DoModal();
}
