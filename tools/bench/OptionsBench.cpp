// How long the Options dialog takes to come up, against a plain property
// sheet with the same page templates that reads nothing from the modem:
// each is opened modally N times, alternately, in one process with a
// library session on the simulated modem; a dialog counts as shown when
// its modal loop first runs idle (a zero timer fires), and is closed at
// once. Prints the medians and the Options dialog's over the plain
// sheet's.
//   OptionsBench <runs> <modem port>
#include <afxdlgs.h>
#include <afxwin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ProgramParts.h"
#include "VyxCdma1x.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "config/DlgPref.h"
#include "resource.h"

namespace {

class BenchApp : public CWinApp {
public:
    BenchApp() { SetRegistryKey("Corvane Inc\\ZJ Vesta"); }
};
BenchApp s_app;

LARGE_INTEGER s_frequency;
LARGE_INTEGER s_shown;

// Fires once the modal loop is idle: the dialog is up and painted.
void CALLBACK Shown(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(NULL, timer);
    QueryPerformanceCounter(&s_shown);
    if (HWND active = GetActiveWindow())
        PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
}

template <class Open>
double Measure(Open open)
{
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    SetTimer(NULL, 0, 0, Shown);
    open();
    return (s_shown.QuadPart - start.QuadPart) * 1000.0 / s_frequency.QuadPart;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? atoi(argv[1]) : 20;
    DWORD port = argc > 2 ? (DWORD)atoi(argv[2]) : 2103;
    QueryPerformanceFrequency(&s_frequency);
    AfxWinInit(GetModuleHandleA(NULL), NULL, GetCommandLineA(), SW_SHOW);

    UseProgramParts();
    g_pAppData = new CAppData;
    g_pAppData->CreateProductInfo();
    PriValues& pri = g_pAppData->m_prefs.m_pri;
    pri.m_bVoice = 1;
    pri.m_bCallLog = 1;
    pri.m_bMoSms = 1;

    VYX_OPEN_BLOCK block = {};
    block.dwSize = sizeof block;
    block.dwFixed28 = 28;
    strcpy(block.szRemoteIp, "127.0.0.1");
    block.dwRemotePort = port;
    block.dwLocalPort = 2104;
    block.dwFixed12 = 12;
    strcpy(block.szComPort, "COM3");
    block.dwCnxType = 3;
    if (VyxApiOpenEx(VYX_OPEN_KIND, &block) != 0) {
        fprintf(stderr, "options bench: no session on the simulated modem at port %lu\n", (unsigned long)port);
        return 1;
    }

    std::vector<double> options, plain;
    for (int i = 0; i < runs; ++i) {
        options.push_back(Measure([] {
            CDlgPref dlg;
            dlg.DoModal();
        }));
        plain.push_back(Measure([] {
            CPropertySheet sheet("Options");
            CPropertyPage pages[] = {CPropertyPage(IDD_PREF_GENERAL), CPropertyPage(IDD_PREF_DISPLAY),
                                     CPropertyPage(IDD_PREF_MESSAGING), CPropertyPage(IDD_PREF_SOUNDS),
                                     CPropertyPage(IDD_PREF_VOICE)};
            for (CPropertyPage& page : pages) {
                page.m_psp.dwFlags |= PSP_PREMATURE;
                sheet.AddPage(&page);
            }
            sheet.DoModal();
        }));
    }
    VyxApiClose();
    double a = Median(options), b = Median(plain);
    printf("Options dialog shown: median %.1f ms over %d runs\n", a, runs);
    printf("plain sheet, same pages, no modem reads: median %.1f ms\n", b);
    printf("ratio: %.2f (goal: at most 2)\n", b > 0 ? a / b : 0.0);
    return 0;
}
