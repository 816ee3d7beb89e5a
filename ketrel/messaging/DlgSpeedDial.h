// Speed dial: nine named numbers under the user's "Voice\SpeedDial" key,
// shown as nine slots that dial with one click. The main window keeps one
// (closing only hides it); the phone book opens it to assign a number; the
// connection manager reads entries through an object without a window.
#pragma once

#include <afxwin.h>

class CRegHelper;

class CDlgSpeedDial : public CDialog {
public:
    enum { IDD = 346, kEntries = 9 };
    // Values are read into a buffer of this many characters.
    static const DWORD kValueBuffer = 200;

    explicit CDlgSpeedDial(CWnd* pParent = NULL);
    ~CDlgSpeedDial() override;

    // Reads the eighteen values, creating missing ones empty. A value that
    // is there but cannot be read is kept as it is: its entry shows empty
    // and is not written back until it is assigned or cleared.
    void LoadEntries();
    void SaveEntries();
    // Name and number of entry 0 to 8, both empty for another index. With
    // carrier 2, entry 0's number is the voice-mail number.
    void GetEntry(int nIndex, CString& strName, CString& strNumber);
    // Mode 1: the phone book hands over a number to be placed in a slot.
    void SetAssignContact(int nMode, LPCSTR lpszNumber, LPCSTR lpszName);
    void DialEntry(int nIndex);
    // Places the handed-over name and number in the entry.
    void AssignEntry(int nIndex);
    void ClearEntry(int nIndex);
    BOOL IsAssignMode() const { return m_nMode == 1; }
    // Entries found unreadable by the last load.
    int GetKeptCount() const;

    // What a slot's button shows.
    static CString ButtonText(const CString& strName, const CString& strNumber, BOOL bContactsFlag);
    // The handed-over contact as the assign prompt names it.
    static CString AssignPromptText(const CString& strName, const CString& strNumber);

    static const UINT kNameButtons[kEntries];
    static const UINT kDigitButtons[kEntries];

    int m_nCurrent;
    int m_nMode;
    CString m_strAssignNumber;
    CString m_strAssignName;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override {}
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    enum ReadResult { kRead, kMissing, kUnreadable };

    static CString KeyPath();
    // From the key read once per load (NULL: the key is missing).
    static ReadResult ReadValue(HKEY hKey, LPCSTR lpszValueName, CString& strValue);
    void UpdateButton(int nIndex);
    void UpdatePrompt();
    void ShowSlotOne(BOOL bShow);
    void SaveAndHide();
    static BOOL IsVoiceMailCarrier();
    static BOOL ContactsFlag();

    CRegHelper* m_pReg;
    CStringArray m_names;
    CStringArray m_numbers;
    // Entries whose values are there but could not be read.
    BOOL m_bKept[kEntries];
};
