// Which way a data call goes and whether the manager's state lets it
// start: the decisions of the data-call start without its boxes, so that
// they can be read (and tested) as a table.
#pragma once

#include <afx.h>

class CDataCallRoute {
public:
    // What the manager's state makes of a request.
    enum Admission {
        AdmitGo,            // idle, or a call that may be overridden
        AdmitNoSession,     // no session yet: the data pane is reset
        AdmitRefused,       // the data pane keeps its Connect button
        AdmitVoiceBusy,     // a voice call: nothing at all happens
        AdmitInUse,         // another call is up: the in-use message
    };
    static Admission Admit(int nState, int nCallKind, BOOL bForce, BOOL bCallActive);

    enum Way {
        WayVehicle,         // the vehicle modem connects in its own mode
        Way1xModem,         // the 1x entry, the modem originates
        Way1xDialUp,        // the 1x entry through dial-up networking
        WayQncModem,        // the QNC entry, the modem originates
        WayFifo,            // "FIFO1X", "FIFOQNC", "FIFOBEST"
        WayDialUp,          // any other entry through dial-up networking
    };
    struct Request {
        LPCSTR lpszEntry;
        LPCSTR lpsz1xEntry;
        LPCSTR lpszQncEntry;
        int nMethod1x;
        int nMethodQnc;
        BOOL bTamsel;
        int nSwitchMode;
        BOOL bFirstPass;
    };
    static Way Choose(const Request& request);
    // A vehicle modem on its first pass connects itself.
    static BOOL IsVehicleFirstPass(int nSwitchMode, BOOL bFirstPass) { return nSwitchMode != 2 && bFirstPass; }
    // The name a "FIFO" entry is shown under; NULL for any other entry.
    static LPCSTR FifoDisplayName(LPCSTR lpszEntry);
};
