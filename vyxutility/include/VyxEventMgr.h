// CVyxEventMgr: the event file beside the running program (<program>.evt)
// and the reporting of errors, in the error box and that file, or in a plain
// message box while the file is not open. One lives in VyxUtility for the
// process (VyxEventMgr); a new one that is never initialised reports only
// by message box, which is how the library reports failing to start.
#pragma once

class VYXUTILITY_API CVyxEventMgr {
public:
    // Bits of Report's flags.
    enum { reportNoBox = 1, reportNoLog = 2 };

    CVyxEventMgr();
    CVyxEventMgr(const CVyxEventMgr& other);
    CVyxEventMgr& operator=(const CVyxEventMgr& other);

    void Init();
    void Exit();
    BOOL IsReady() const { return m_bInit && !m_bExit; }
    // One record: each line of the text after the local time, then an empty
    // line. The text is written as it is, never used as a format.
    void Log(LPCSTR lpszText);
    // Shows and logs the error; never throws. The exception may be NULL and
    // stays the caller's.
    void Report(LPCSTR lpszFile, int nLine, CException* pException, UINT nFlags = 0);

    const CString& GetFileName() const { return m_strFileName; }

private:
    void Report_doit(CException* pException, UINT nFlags);

    BYTE m_bInit;
    BYTE m_bExit;
    BYTE m_bReporting;
    CString m_strFileName;
};

VYXUTILITY_API CVyxEventMgr& VyxEventMgr();
// Logs "TRAIL (<file>): <text> (<line>)" with the library's event manager.
VYXUTILITY_API void VyxTrail(LPCSTR lpszText, LPCSTR lpszFile, int nLine);
