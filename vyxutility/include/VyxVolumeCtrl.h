// CVyxVolumeCtrl: a skinned volume indicator: its frame with ten bars over
// it, as many filled as the volume's tens (rounded up). It shows for two
// seconds after each change and then hides itself.
#pragma once

#include "VyxBmpCtrl.h"

class VYXUTILITY_API CVyxVolumeCtrl : public CVyxBmpCtrl {
public:
    CVyxVolumeCtrl();

    // 0 to 100; restarts the two seconds and repaints.
    void SetVolume(UINT nVolume);
    UINT GetVolume() const { return m_nVolume; }
    // The frame and the bars, with the DC's pen.
    void DrawVolume(CDC* pDC);

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    UINT m_nVolume;

    DECLARE_MESSAGE_MAP()
};
