// The start of a downloaded update program. The file is checked again here,
// just before it runs: "Update File" lives in the user's registry and the
// file on disk, so either may have changed since the download. Only our own
// "bin2\update.exe" starts, by its full path, without the shell.
#include "AppData.h"

#include <vector>

#include "AppDataParts.h"
#include "Utility.h"
#include "resource.h"

static const char kLogSource[] = "AppData";

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)

namespace {

const int kLevelMedium = 1;
const int kLevelError = 3;
const char kUpdateProgram[] = "bin2\\update.exe";
const char kUpdateArgument[] = " -go";

}  // namespace

BOOL CAppData::LaunchPendingUpdate(BOOL bAsk)
{
    GlobalPrefs& global = m_prefs.m_global;
    if (!m_prefs.m_pri.m_bWebUpdate || m_bUpdateLaunched || global.m_strUpdateFile.IsEmpty())
        return FALSE;
    CString strFile = global.m_strUpdateFile;
    CString strExpected = m_strAppDir + kUpdateProgram;
    global.m_strUpdateFile.Empty();
    m_prefs.SaveGlobalPrefs();
    if (m_strAppDir.IsEmpty() || strFile.CompareNoCase(strExpected) != 0) {
        LOG("Update File names another file: cleared", kLevelError);
        return FALSE;
    }
    if (!m_vifMgr || !m_pParts->IsUpdateNewer(*m_vifMgr)) {
        LOG("Update not newer: deleted", kLevelMedium);
        ::DeleteFileA(strExpected);
        return FALSE;
    }
    if (bAsk && CUtility::AppMessageBoxId(IDS_UPDATE_INSTALL_PROMPT, NULL, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        LOG("Update declined: deleted", kLevelMedium);
        ::DeleteFileA(strExpected);
        return FALSE;
    }
    CString strRefused;
    if (!m_pParts->CheckUpdateSignature(strExpected, &strRefused)) {
        LOG(strRefused, kLevelError);
        ::DeleteFileA(strExpected);
        CUtility::AppMessageBoxId(IDS_UPDATE_DL_FAILED, NULL, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    CString strCommand = "\"" + strExpected + "\"" + kUpdateArgument;
    std::vector<char> command(strCommand.GetLength() + 1);
    memcpy(command.data(), (LPCSTR)strCommand, command.size());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(strExpected, command.data(), NULL, NULL, FALSE, 0, NULL, m_strAppDir + "bin2", &startup,
                          &process)) {
        CUtility::LogMessage("Update start failed: %u", kLogSource, kLevelError, __LINE__, (int)::GetLastError());
        return FALSE;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    m_bUpdateLaunched = TRUE;
    LOG("Update started", kLevelMedium);
    return TRUE;
}
