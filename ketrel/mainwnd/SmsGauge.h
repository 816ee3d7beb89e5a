// The SMS inbox's fill gauge: five pictures, from empty to full, chosen by
// the number of messages in the inbox store.
#pragma once

#include <afxwin.h>

class CSmsGauge : public CWnd {
public:
    CSmsGauge();
    ~CSmsGauge() override;

    // Reads the inbox's message count and repaints when the level changed.
    void Update();
    // 0 for no message, 1 from the first message, one more per seven
    // messages, at most 4.
    static int LevelForCount(int nMessages);
    int GetLevel() const { return m_nLevel; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CSmsGauge(const CSmsGauge&) = delete;
    CSmsGauge& operator=(const CSmsGauge&) = delete;

    enum { kLevels = 5 };
    CBitmap m_bitmaps[kLevels];
    int m_nLevel;
    int m_nPaintedLevel;
};
