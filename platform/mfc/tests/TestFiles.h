// Files on disk for the tests: a fresh path in the temporary folder,
// whole-file reads and writes as byte vectors, and archives written to them.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

inline std::string TestPath(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + "mfccore-" + std::to_string(GetCurrentProcessId()) + "-" + name;
    DeleteFileA(path.c_str());
    return path;
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD written = 0;
    if (!bytes.empty())
        WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, NULL);
    CloseHandle(h);
}

inline Bytes ReadBytes(const std::string& path)
{
    Bytes bytes;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(h, NULL));
    DWORD read = 0;
    if (!bytes.empty())
        ReadFile(h, bytes.data(), (DWORD)bytes.size(), &read, NULL);
    bytes.resize(read);
    CloseHandle(h);
    return bytes;
}

// Writes through a storing archive on a new file at path.
template <class Write>
void StoreTo(const std::string& path, Write write)
{
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
}

// Builds expected archive bytes: little-endian numbers and raw text.
struct ByteBuilder {
    Bytes bytes;
    ByteBuilder& u8(unsigned v) { bytes.push_back((unsigned char)v); return *this; }
    ByteBuilder& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    ByteBuilder& u32(unsigned long v) { return u16(v & 0xFFFF).u16((v >> 16) & 0xFFFF); }
    ByteBuilder& text(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    ByteBuilder& fill(size_t n, unsigned char v)
    {
        bytes.insert(bytes.end(), n, v);
        return *this;
    }
};
