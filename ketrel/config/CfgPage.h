// What the Modem Configuration dialog asks of each of its pages. A page
// whose window was never made finds nothing modified and writes nothing.
#pragma once

#include <afx.h>

class ICfgPage {
public:
    virtual ~ICfgPage() {}
    virtual BOOL IsModified() = 0;
    // Checks the modified fields; a failure has shown its message.
    virtual BOOL Validate() = 0;
    // Writes what was modified; false when a check stopped it.
    virtual BOOL Apply() = 0;
    // Forgets the edits and reads the modem again when shown.
    virtual void Reset() = 0;
    // Hands typed NAM identification texts to the dialog (NAM pages only).
    virtual void CollectNamIdentification() {}
};
