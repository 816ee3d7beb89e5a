// A messaging host that records what the Call Log and Speed Dial windows
// ask of the rest of the program.
#pragma once

#include <string>
#include <vector>

#include "messaging/MessagingHost.h"

class RecordingMessagingHost : public IMessagingHost {
public:
    RecordingMessagingHost() { IMessagingHost::Set(this); }
    ~RecordingMessagingHost() override { IMessagingHost::Set(NULL); }

    void DialVoice(const CString& strNumber, const CString& strName) override
    {
        dialled.push_back(std::string(strNumber) + "|" + (LPCSTR)strName);
    }
    CString GetVoiceMailNumber() override { return voiceMail.c_str(); }
    void ActivatePhoneBook() override { ++phoneBookActivations; }
    BOOL CanModifyPhoneBook(CWnd*) override { return phoneBookFree; }
    BOOL CloseCallLogDlg() override { return FALSE; }
    void ClearMissedCallNotice() override { ++missedCleared; }

    std::vector<std::string> dialled;
    std::string voiceMail = "*86";
    int phoneBookActivations = 0;
    BOOL phoneBookFree = TRUE;
    int missedCleared = 0;
};
