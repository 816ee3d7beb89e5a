// The stand-in's phone book: the all-users rasphone.pbk, an INI file with a
// section per entry, which the program also edits directly. Credentials go
// beside the settings of the entry; the password only in the form the
// system's data protection gives it, never as clear text.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ZjRas.h"

class CPhoneBook {
public:
    // The file's path; empty when the all-users folder is unknown.
    static std::string Path();

    static bool IsValidName(LPCSTR lpszName);
    // A text that could end a line or a section of the file is refused.
    static bool IsSafeText(LPCSTR lpszText);
    // Credentials are stored quoted, where "]" cannot start a section.
    static bool IsSafeCredential(LPCSTR lpszText);

    std::vector<std::string> Names() const;
    bool Exists(const std::string& name) const;
    // The entry's record; the defaults for an empty name.
    bool Read(const std::string& name, RASENTRY* pEntry) const;
    // RASERR_* or 0.
    DWORD Write(const std::string& name, const RASENTRY& entry, bool withOptions2);
    DWORD ReadCredentials(const std::string& name, RASDIALPARAMS* pParams, BOOL* pbPassword) const;
    DWORD WriteCredentials(const std::string& name, const RASDIALPARAMS& params, bool removePassword);
    DWORD Delete(const std::string& name);

private:
    std::string Get(const std::string& name, LPCSTR key) const;
    bool Put(const std::string& name, LPCSTR key, const std::string& value);
};
