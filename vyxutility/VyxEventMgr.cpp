// CVyxEventMgr: the event file <program>.evt beside the running program and
// the reporting of errors. Reporting never throws and never nests: a report
// that an error box's own messages start is counted and dropped.
#include "VyxUtility.h"
#include "VyxUtilityInternal.h"

namespace {

// Appends stamped records to the event file and turns exceptions into an error box and a record.
// One global object holds the file name and the state; Init has to come first, because it finds
// the name, and Log drops its text while the object is not ready. Report is the guard around
// Report_doit, which chooses between the box with its record and a plain message box. Log opens
// and closes the file for each record, so no handle is kept in between.
CVyxEventMgr g_eventMgr;
LONG g_nRecursionsAvoided;

// The program's own path, whatever its command line said: a bare "setup"
// there would put the file in the current folder under the name ".evt".
CString EventFileName()
{
    CString name = VyxModulePath(NULL);
    if (name.IsEmpty())
        return name;
    int dot = name.ReverseFind('.');
    // A dot counts only after the last backslash: "C:\a.b\tool" keeps its whole name and becomes
    // "C:\a.b\tool.evt".
    if (dot > name.ReverseFind('\\'))
        name = name.Left(dot);
    return name + ".evt";
}

CString TimeStamp()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString stamp;
    // Year first and padded with zeros, so stamps sort by time within a century.
    stamp.Format("%02d%02d%02d-%02d%02d%02d", now.wYear % 100, now.wMonth, now.wDay, now.wHour,
                 now.wMinute, now.wSecond);
    return stamp;
}

}  // namespace

CVyxEventMgr& VyxEventMgr()
{
    return g_eventMgr;
}

void VyxTrail(LPCSTR lpszText, LPCSTR lpszFile, int nLine)
{
    CString line;
    line.Format("TRAIL (%s): %s (%d)", lpszFile ? lpszFile : "", lpszText ? lpszText : "", nLine);
    VyxEventMgr().Log(line);
}

CVyxEventMgr::CVyxEventMgr() : m_bInit(0), m_bExit(0), m_bReporting(0) {}

CVyxEventMgr::CVyxEventMgr(const CVyxEventMgr& other)
    : m_bInit(other.m_bInit),
      m_bExit(other.m_bExit),
      m_bReporting(other.m_bReporting),
      m_strFileName(other.m_strFileName)
{
}

CVyxEventMgr& CVyxEventMgr::operator=(const CVyxEventMgr& other)
{
    m_bInit = other.m_bInit;
    m_bExit = other.m_bExit;
    m_bReporting = other.m_bReporting;
    m_strFileName = other.m_strFileName;
    return *this;
}

void CVyxEventMgr::Init()
{
    if (m_bInit)
        return;
    m_strFileName = EventFileName();
    m_bInit = 1;
    // Tested before the first Log, which creates the file.
    if (GetFileAttributesA(m_strFileName) == INVALID_FILE_ATTRIBUTES)
        Log("CREATED");
    Log("INIT");
}

void CVyxEventMgr::Exit()
{
    if (m_bExit)
        return;
    Log("EXIT");
    m_bExit = 1;
}

void CVyxEventMgr::Log(LPCSTR lpszText)
{
    if (!IsReady() || !lpszText || m_strFileName.IsEmpty())
        return;

    // A line break ends a line; a text that ends in one has no empty line
    // after it.
    CString stamp = TimeStamp();
    CString record;
    LPCSTR line = lpszText;
    // The test comes last, so an empty text still gives one stamped line.
    do {
        LPCSTR end = strchr(line, '\n');
        int length = end ? (int)(end - line) : (int)strlen(line);
        record += stamp + " " + CString(line, length) + "\r\n";
        line = end ? end + 1 : line + length;
    } while (*line);
    record += "\r\n";

    HANDLE hFile = CreateFileA(m_strFileName, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    // Moving to the end keeps the earlier records; the new one goes out in a single write.
    if (SetFilePointer(hFile, 0, NULL, FILE_END) != INVALID_SET_FILE_POINTER)
        WriteFile(hFile, (LPCSTR)record, (DWORD)record.GetLength(), &written, NULL);
    CloseHandle(hFile);
}

void CVyxEventMgr::Report(LPCSTR lpszFile, int nLine, CException* pException, UINT nFlags)
{
    if (m_bReporting) {
        // Only the first dropped report of the run is logged; later ones just raise the counter.
        if (InterlockedIncrement(&g_nRecursionsAvoided) == 1)
            VyxEventMgr().Log("!!!!! Report RECURSION AVOIDED !!!!!");
        return;
    }
    m_bReporting = 1;
    try {
        VyxTrail("Report", lpszFile, nLine);
        Report_doit(pException, nFlags);
    } catch (CException* pInner) {
        // An MFC exception caught by pointer has to be freed here; both handlers let nothing out,
        // so the flag below is cleared after a failure too.
        pInner->Delete();
    } catch (...) {
    }
    m_bReporting = 0;
}

void CVyxEventMgr::Report_doit(CException* pException, UINT nFlags)
{
    CString message, detail, extra;
    if (pException) {
        char buffer[512];
        message = pException->GetErrorMessage(buffer, sizeof buffer) ? buffer : "???";
        // Other kinds of exception have no such members, so their detail and extra text stay
        // empty.
        if (pException->IsKindOf(RUNTIME_CLASS(CVyxError))) {
            CVyxError* pError = (CVyxError*)pException;
            detail = pError->m_strDetail;
            extra = pError->m_strExtra;
        }
    } else {
        message = VyxLoadString(5102);
    }

    if (IsReady()) {
        // The box is modal, so the record below is stamped only after the user has closed it.
        if (!(nFlags & reportNoBox))
            VyxShowErrorBox(message, detail);
        if (!(nFlags & reportNoLog)) {
            CString text;
            text.Format("ERROR: %s\n%s%s", (LPCSTR)message, (LPCSTR)detail, (LPCSTR)extra);
            Log(text);
        }
    } else {
        // Neither flag is looked at here: while the log is not ready, the message box is the only
        // output.
        CString text;
        text.Format("%s\n\n%s\n%s", (LPCSTR)message, (LPCSTR)detail, (LPCSTR)extra);
        MessageBoxA(NULL, text, NULL, MB_OK | MB_ICONERROR);
    }
}
