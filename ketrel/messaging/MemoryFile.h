// A file held in memory, for archives over data that CDataFile read whole:
// the stores parse their bytes without a second trip to the disk.
#pragma once

#include <afx.h>

#include <string>
#include <utility>

class CMemoryFile : public CFile {
public:
    CMemoryFile() : m_nPosition(0) {}
    explicit CMemoryFile(std::string data) : m_data(std::move(data)), m_nPosition(0) {}

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

    const std::string& GetData() const { return m_data; }

private:
    std::string m_data;
    size_t m_nPosition;
};
