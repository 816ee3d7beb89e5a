// The User Profile dialog's reads and writes; see UserProfileForm.h.
#include "UserProfileForm.h"

#include <string.h>

#include "app/Utility.h"

namespace {

// Copies four texts between the form's strings and the modem's fixed-size connection block. Load
// fills the strings after a successful read, and Store builds a new block and sends it. FieldText
// and PutText guard the two directions, so a text stays inside its own field.
const int kLogError = 3;
const char kLogSource[] = "DlgUserProfile";

// At most nMax characters of the text, and its zero, into the field.
template <size_t N>
void PutText(char (&field)[N], const CString& strText, int nMax)
{
    static_assert(N > 0, "a field holds at least its zero");
    size_t length = (size_t)strText.GetLength();
    if (length > (size_t)nMax)
        length = (size_t)nMax;
    // The second bound holds even if a dialog limit outgrows its field; the last byte stays free
    // for the zero.
    if (length > N - 1)
        length = N - 1;
    memcpy(field, (LPCSTR)strText, length);
    field[length] = 0;
}

}  // namespace

CString CUserProfileForm::FieldText(const char* pField, size_t nSize)
{
    // A completely filled field may hold no zero, so the search stops at the field's size.
    return CString(pField, (int)strnlen(pField, nSize));
}

BOOL CUserProfileForm::Load(DWORD dwTimeout)
{
    VYX_STRUCT_ZjVestaCnxSetup block;
    memset(&block, 0, sizeof block);
    block.dwSize = sizeof block;
    block.dwSetup = kSetup;
    VYX_RCODE rc = VyxGetZjVestaCnxSetup(&block, 2 * dwTimeout);
    if (rc != 0) {
        CUtility::LogMessage("VyxGetZjVestaCnxSetup Failed: %i", kLogSource, kLogError, __LINE__, (int)rc);
        return FALSE;
    }
    // Reached after a good read; a failed one leaves the strings as they were.
    m_strDialString = FieldText(block.szDialString, sizeof block.szDialString);
    m_strUser = FieldText(block.szUser, sizeof block.szUser);
    m_strPassword = FieldText(block.szPassword, sizeof block.szPassword);
    m_strName = FieldText(block.szName, sizeof block.szName);
    return TRUE;
}

void CUserProfileForm::BuildBlock(VYX_STRUCT_ZjVestaCnxSetup* pBlock) const
{
    // Zeroing first keeps stack bytes out of the unused tails of the fields.
    memset(pBlock, 0, sizeof *pBlock);
    pBlock->dwSize = sizeof *pBlock;
    pBlock->dwSetup = kSetup;
    pBlock->bFlag = 1;
    pBlock->bPacketData = 0;
    PutText(pBlock->szName, m_strName, kMaxName);
    PutText(pBlock->szUser, m_strUser, kMaxUser);
    PutText(pBlock->szPassword, m_strPassword, kMaxPassword);
    PutText(pBlock->szDialString, m_strDialString, kMaxDialString);
}

CUserProfileForm::Result CUserProfileForm::Store(DWORD dwTimeout)
{
    // Checked before the block is built, so nothing is sent to the modem.
    if (m_strName.IsEmpty())
        return NoName;
    VYX_STRUCT_ZjVestaCnxSetup block;
    BuildBlock(&block);
    VYX_RCODE rc = VyxSetZjVestaCnxSetup(block, 2 * dwTimeout);
    if (rc != 0) {
        CUtility::LogMessage("VyxSetZjVestaCnxSetup Failed: %i", kLogSource, kLogError, __LINE__, (int)rc);
        return WriteFailed;
    }
    return Saved;
}
