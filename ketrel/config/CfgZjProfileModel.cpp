/*
 * Keeps the texts of four connection set-ups and converts them to and from the modem's fixed-size
 * blocks. Load fills the entries and notes which reads failed. One set-up is selected at a time;
 * the caller passes the edits' texts to Select or Write, which store them under the selected
 * number before going on. The read-failed and typed marks then decide which set-ups Write sends.
 */
#include "CfgZjProfileModel.h"

#include <string.h>

#include "app/Utility.h"

namespace {

const int kLogError = 3;
const char kSource[] = "PPCfgZjProfile";
const DWORD kBlockSize = sizeof(VYX_STRUCT_ZjVestaCnxSetup);

// Where each text lies in the block.
struct TextField {
    size_t offset;
    size_t size;
};
// The rows follow the Text enum, because both conversions use the same index for this table and
// for the texts.
const TextField kFields[CCfgZjProfileModel::TextCount] = {
    {offsetof(VYX_STRUCT_ZjVestaCnxSetup, szName), sizeof(((VYX_STRUCT_ZjVestaCnxSetup*)0)->szName)},
    {offsetof(VYX_STRUCT_ZjVestaCnxSetup, szUser), sizeof(((VYX_STRUCT_ZjVestaCnxSetup*)0)->szUser)},
    {offsetof(VYX_STRUCT_ZjVestaCnxSetup, szPassword), sizeof(((VYX_STRUCT_ZjVestaCnxSetup*)0)->szPassword)},
    {offsetof(VYX_STRUCT_ZjVestaCnxSetup, szDialString), sizeof(((VYX_STRUCT_ZjVestaCnxSetup*)0)->szDialString)},
};

}  // namespace

CCfgZjProfileModel::CCfgZjProfileModel()
{
}

void CCfgZjProfileModel::Load()
{
    for (int setup = 0; setup < SetupCount; setup++) {
        VYX_STRUCT_ZjVestaCnxSetup block;
        memset(&block, 0, sizeof block);
        block.dwSize = kBlockSize;
        // The modem counts the set-ups from 1 and the arrays here from 0, so index 3 is asked for
        // as 4.
        block.dwSetup = (DWORD)(setup + 1);
        VYX_RCODE rc = VyxGetZjVestaCnxSetup(&block, 2 * m_dwTimeout);
        m_bReadFailed[setup] = rc != VYX_RC_OK;
        if (rc == VYX_RC_OK) {
            BlockToTexts(block, m_entries[setup]);
            continue;
        }
        CUtility::LogMessage("VyxGetZjVestaCnxSetup Failed: %i", kSource, kLogError, __LINE__, (int)rc);
        for (CString& text : m_entries[setup])
            text.Empty();
    }
}

bool CCfgZjProfileModel::StoreEdits(const Texts& edits)
{
    bool bDiffers = false;
    for (int text = 0; text < TextCount; text++) {
        // Compared before the assignment below replaces the old text; an earlier difference is
        // kept through the remaining texts.
        bDiffers = bDiffers || edits[text] != m_entries[m_nSelected][text];
        m_entries[m_nSelected][text] = edits[text];
    }
    if (bDiffers) {
        m_bModified = TRUE;
        m_bTyped[m_nSelected] = TRUE;
    }
    return bDiffers;
}

// The edits are stored before the selection moves, or they would overwrite the texts of the newly
// chosen set-up. The mask keeps the index within 0 to 3.
void CCfgZjProfileModel::Select(int nSetup, const Texts& edits)
{
    StoreEdits(edits);
    m_nSelected = nSetup & 3;
}

void CCfgZjProfileModel::Typed()
{
    m_bModified = TRUE;
    m_bTyped[m_nSelected] = TRUE;
}

void CCfgZjProfileModel::ClearModified()
{
    m_bModified = FALSE;
    for (BOOL& typed : m_bTyped)
        typed = FALSE;
}

void CCfgZjProfileModel::Write(const Texts& edits)
{
    if (!m_bModified)
        return;
    // The loop below sends the stored entries, so the texts still in the edits must be taken in
    // first. This can also mark the selected set-up as typed.
    StoreEdits(edits);
    for (int setup = 0; setup < SetupCount; setup++) {
        if (m_bReadFailed[setup] && !m_bTyped[setup]) {
            CUtility::LogMessage("Set-up %i never read: not written", kSource, kLogError, __LINE__, setup + 1);
            continue;
        }
        VYX_RCODE rc = VyxSetZjVestaCnxSetup(TextsToBlock(setup + 1, m_entries[setup]), 2 * m_dwTimeout);
        if (rc != VYX_RC_OK)
            CUtility::LogMessage("VyxSetZjVestaCnxSetup Failed: %i", kSource, kLogError, __LINE__, (int)rc);
    }
    ClearModified();
}

void CCfgZjProfileModel::BlockToTexts(const VYX_STRUCT_ZjVestaCnxSetup& block, Texts& texts)
{
    const char* base = reinterpret_cast<const char*>(&block);
    for (int text = 0; text < TextCount; text++) {
        const char* field = base + kFields[text].offset;
        size_t length = 0;
        // Bounded by the field's size, because a text that fills its field has no closing zero.
        while (length < kFields[text].size && field[length] != '\0')
            length++;
        texts[text] = CString(field, (int)length);
    }
}

VYX_STRUCT_ZjVestaCnxSetup CCfgZjProfileModel::TextsToBlock(int nNumber, const Texts& texts)
{
    VYX_STRUCT_ZjVestaCnxSetup block;
    // Clearing the block supplies the closing zeros, as the copy below takes only the characters
    // of each text.
    memset(&block, 0, sizeof block);
    block.dwSize = kBlockSize;
    block.dwSetup = (DWORD)nNumber;
    block.bFlag = 1;
    block.bPacketData = nNumber == 1 ? 1 : 0;
    char* base = reinterpret_cast<char*>(&block);
    for (int text = 0; text < TextCount; text++) {
        // One byte of each field stays for the text's zero.
        size_t length = (size_t)texts[text].GetLength();
        // A longer text is cut without a message: a field of 32 bytes would take 31 characters.
        if (length > kFields[text].size - 1)
            length = kFields[text].size - 1;
        memcpy(base + kFields[text].offset, (LPCSTR)texts[text], length);
    }
    return block;
}
