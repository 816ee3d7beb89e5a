// The signal panel's send and receive animations: a frame strip run over
// its animation frames at a given rate for a while, then stopped on the
// last frame or hidden. A click tells the parent by WM_COMMAND.
#pragma once

#include "VyxBmpCtrl.h"

class CActivityIndicator : public CVyxBmpCtrl {
public:
    CActivityIndicator();
    ~CActivityIndicator() override;

    // nSeconds 0 stops at frame 0; -1 runs without end. A rate below one
    // frame a second runs at one. A running animation keeps its rate.
    void StartAnimation(int nSeconds, bool bHideAtEnd, int nFramesPerSecond);
    bool IsAnimating() const { return m_nAnimTimer != 0; }

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CActivityIndicator(const CActivityIndicator&) = delete;
    CActivityIndicator& operator=(const CActivityIndicator&) = delete;

    void Stop(bool bHide);
};
