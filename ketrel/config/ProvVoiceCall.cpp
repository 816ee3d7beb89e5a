/*
 * Brings the radio link down and then dials a provisioning call, through a host object and the
 * modem library. Start requests the disconnect, backs up the network configuration and switches an
 * always-on modem to on demand. Tick is then called repeatedly until the host reports the
 * disconnect, when it dials, or until the wait runs out. The backup is restored on timeout, on
 * cancelling and when dialling fails.
 */
#include "ProvVoiceCall.h"

namespace {

const int kLow = 0, kMedium = 1, kHigh = 2, kError = 3;
const int kConnInUse = 3;
const WORD kHeadsetBit = 0x0008;
const WORD kHeadsetPresent = 1;

}  // namespace

BOOL CProvVoiceCall::IsHeadsetMissing(WORD wActivationMask)
{
    if (!(wActivationMask & kHeadsetBit))
        return FALSE;
    WORD wState = 0;
    // A read that fails does not count as a missing headset.
    return VyxGetHeadsetState(&wState, m_dwTimeout) == VYX_RC_OK && wState != kHeadsetPresent;
}

CProvVoiceCall::StartResult CProvVoiceCall::Start()
{
    if (m_host.GetConnState() == kConnInUse)
        return InUse;
    m_host.Log("Disconnecting ZJ Radio", kHigh);
    // Cleared before the request, so that Tick cannot take an earlier disconnect for this one.
    m_host.ClearRadioDisconnected();
    VYX_RCODE rc = VyxZjRadioDisconnect(2 * m_dwTimeout);
    if (rc != VYX_RC_OK) {
        m_host.Log("VyxZjRadioDiscon failed %i", kError, (int)rc);
        return Failed;
    }
    VYX_ZJ_NETCONF saved = {};
    if (!m_host.SaveBackup(&saved))
        return Failed;
    if (saved.dwOperatingMode == kOperatingAlwaysOn) {
        m_host.Log("Switching to OnDemand", kHigh);
        VYX_ZJ_NETCONF onDemand = saved;
        onDemand.dwOperatingMode = kOperatingOnDemand;
        rc = VyxSetZjNetworkConf(onDemand, 2 * m_dwTimeout);
        if (rc != VYX_RC_OK) {
            m_host.Log("SetZjNetCfg failed %i", kError, (int)rc);
            return WriteFailed;
        }
    } else {
        // Already on demand: nothing of the user's to put back later.
        m_host.InvalidateBackup();
    }
    m_nTicks = 0;
    m_bWaiting = TRUE;
    return Waiting;
}

CProvVoiceCall::TickResult CProvVoiceCall::Tick(LPCSTR lpszNumber)
{
    if (!m_host.IsRadioDisconnected()) {
        if (m_nTicks < kWaitTicks) {
            m_host.Log("Waiting for disconnect %i", kLow, m_nTicks);
            m_nTicks++;
            return StillWaiting;
        }
        m_host.Log("Radio disconnect timeout", kError);
        m_bWaiting = FALSE;
        m_host.RestoreBackup();
        return TimedOut;
    }
    // Ends the wait before dialling, so a window closing afterwards does not make OnWindowGone
    // restore the backup during the call.
    m_bWaiting = FALSE;
    m_host.Log("Dialing OTASP...", kMedium);
    // A started call keeps the modem on demand until the connection manager
    // sees the provisioning call end and restores it.
    if (!m_host.DialOtasp(lpszNumber))
        m_host.RestoreBackup();
    return Dialled;
}

void CProvVoiceCall::Cancel()
{
    m_bWaiting = FALSE;
    m_host.RestoreBackup();
}

void CProvVoiceCall::OnWindowGone()
{
    if (m_bWaiting)
        Cancel();
}
