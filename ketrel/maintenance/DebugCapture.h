// The Modem Debug window's capture ring: 100 slots of log records and modem
// notices, filled on any thread under one program-wide lock and announced
// to the window by a posted slot index.
#pragma once

#include "app/CaptureRecord.h"

const int kCaptureSlots = 100;

// Copies the record into the next slot and posts UM_DEBUG_CAPTURE with its
// index to the Modem Debug window; the index, or -1 without that window.
int PostDebugCapture(const CaptureRecord* pRecord);
// A modem debug notice (notification 49), on the modem library's thread.
int PostDebugNotification(const void* pNotice);
// The record of a slot, for the window that was told its index.
BOOL GetDebugCapture(int nSlot, CaptureRecord* pRecord);
