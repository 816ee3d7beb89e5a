// The Modem Debug window: sends the modem's debug stream to a COM port or a
// file for an outside tool, or shows the program's log and the modem's own
// debug notices as they arrive in the capture ring, trimmed to a number of
// lines and saved as comma-separated text.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include <vector>

#include "app/LogRecord.h"
#include "app/SortListCtrl.h"
#include "resource.h"

class CDlgDebugTool : public CDialog {
public:
    enum { IDD = IDD_DEBUG_TOOL };
    // External tool chosen, its session running, local display chosen,
    // local capture running.
    enum { ModeExternal = 0, ModeExternalRunning = 1, ModeLocal = 2, ModeLocalRunning = 3 };
    enum { kColumns = 5, kBufferMin = 1, kBufferMaxLines = 999999 };

    CDlgDebugTool();

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL) override;

    // Ends whichever session runs, as its Stop button would.
    void ToggleLogging();
    // "<ESN>-<time stamp>.vyx": the modem's ESN in hexadecimal and the
    // network time, or the system time (UTC) when the modem has none.
    static void MakeDebugFileName(CString* pstrName);

    // The row's cells: time stamp, file, line, level, text with its values.
    static void CaptureCells(const LogRecord& record, const SYSTEMTIME& now, CString cells[kColumns]);
    // The line size from the edit's text; FALSE outside 1 to 999999.
    static BOOL ParseBufferSize(LPCSTR lpszText, int* pnSize);
    // One line of the saved file, with CR LF.
    static CString SaveLine(const CString cells[kColumns]);
    // The numbers of the COM ports Windows lists.
    static std::vector<UINT> EnumerateComPorts();

    // The list as a file: titles, then the rows; FALSE when not written.
    BOOL SaveTo(LPCSTR lpszPath);
    void AddCaptureRow(const LogRecord& record);
    // A batch from the ring, oldest first, drawn once at the end.
    void AddCaptureRows(const std::vector<LogRecord>& records);
    void UpdateControls();

    int m_nMode;
    bool m_bPortSink;
    // What the last wake-up took from the ring; kept for its storage.
    std::vector<LogRecord> m_arrived;
    CSortListCtrl m_list;
    std::vector<UINT> m_ports;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { OnClose(); }
    void OnCancel() override { OnClose(); }
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnExternalRadio();
    afx_msg void OnLocalRadio();
    afx_msg void OnPortChange();
    afx_msg void OnExternalStartStop();
    afx_msg void OnLocalStartStop();
    afx_msg void OnSave();
    afx_msg void OnClear();
    afx_msg LRESULT OnDebugCapture(WPARAM wParam, LPARAM lParam);
    afx_msg void OnListDispInfo(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnListDeleteItem(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // A row's texts live with the window, the list asks for them when it
    // shows or hands out a cell: adding a row is one call to the list.
    struct CaptureRow {
        CString cells[kColumns];
    };
    static int CALLBACK CompareRows(LPARAM lRow1, LPARAM lRow2, LPARAM lList);
    // The cells of the file, line and text.
    static void TextCells(const LogRecord& record, CString cells[kColumns]);
    void StartExternal();
    BOOL StopExternal();
    void StartLocal();
    BOOL StopLocal();
    void SetMode(int nMode);
    int Box(UINT nStringId, UINT nType = MB_OK);
    bool IsFileSelected();
    int BufferMax() const;
    void SetBufferMax(int nLines);
};
