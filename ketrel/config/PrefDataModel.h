// The Data page without its window: auto-connect, the inactivity
// disconnect, the two data-optimisation clients, default connections only
// and the network bindings of the 1X connection. What the page reaches in
// the connection manager and the network configuration goes through
// IPrefDataLink, so that its decisions run without either.
#pragma once

#include "PrefPage.h"

// The carrier facts that decide the Data page's rows, and the two
// connection names the page shows and compares.
struct PrefDataFlags {
    BOOL bAutoConnect = FALSE;
    BOOL bOptimisationClient = FALSE;
    // The carrier's compression flag and the installed compression client.
    BOOL bCompression = FALSE;
    BOOL bCompressionInstalled = FALSE;
    int nBindings = 0;
    BOOL bAdvancedData = FALSE;
    BOOL bDmu = FALSE;
    // Remote-access flag set and a remote-access mode other than 0.
    BOOL bRemoteAccessMode = FALSE;
    BOOL bDebugSwitch = FALSE;
    CString str1xName;
    CString strQncName;
    static PrefDataFlags FromAppData();
};

// The data call as the connection manager holds it.
struct PrefDataCall {
    // Manager state 3: a data call is up.
    BOOL bUp = FALSE;
    // 0 the modem's packet call, 1 a dial-up packet call.
    int nKind = -1;
    // The call's connection object is connected (object state 4).
    BOOL bConnected = FALSE;
    CString strEntry;
};

class IPrefDataLink {
public:
    virtual ~IPrefDataLink() {}
    virtual void ResetIdleTimer() = 0;
    virtual void EnableAutoConnectSession(BOOL bEnable) = 0;
    // The manager's optimisation flag, then the compression icon.
    virtual void SetOptimisation(BOOL bOn) = 0;
    virtual PrefDataCall DataCall() = 0;
    virtual void SennetNotify(BOOL bOn) = 0;
    virtual void SetCompressionActive(BOOL bOn, BOOL bPacketCall, LPCSTR lpszEntry) = 0;
    // 0 when the connection's bindings are off.
    virtual int GetMsBindings(LPCSTR lpszConnection) = 0;
    virtual int SetMsBindings(LPCSTR lpszConnection, int nMode) = 0;
};

// The program's own link: the connection manager, the compression client
// and the network configuration.
IPrefDataLink& AppPrefDataLink();

class CPrefDataModel : public CPrefPage {
public:
    enum { IDD = 383 };
    enum : DWORD {
        kAlwaysOn = 0x01,
        kInactivity = 0x02,
        kSennet = 0x04,
        kMacara = 0x08,
        kDefaultConns = 0x10,
        kAdvanced = 0x20,
        kBindings = 0x40,
    };
    explicit CPrefDataModel(IPrefDataLink* pLink = nullptr);

    UINT PageId() const override { return IDD; }
    // Restoring all pages marks this one as restoring it alone does, so
    // that the defaults it shows are what OK saves.
    DWORD FullMask() const override { return 0xFFF; }
    void Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout) override;
    BOOL Save(UserPrefs& prefs, PrefApplyContext& context) override;

    // The carrier's rows from the program's data, unless set before.
    void Init(const PrefFlags& flags, DWORD dwTimeout) override;
    void SetLink(IPrefDataLink* pLink) { m_pLink = pLink; }
    void SetDataFlags(const PrefDataFlags& flags)
    {
        m_flags = flags;
        m_bFlagsSet = TRUE;
    }
    const PrefDataFlags& DataFlags() const { return m_flags; }

    // Which rows show, from the carrier and the values filled.
    BOOL ShowsAlwaysOn(int nCarrierId) const;
    BOOL ShowsMacara() const { return m_flags.bCompression && m_flags.bCompressionInstalled; }
    BOOL ShowsBindings() const { return m_flags.nBindings == 1; }
    // The captions the carrier gives the Always-On, Macara and bindings
    // boxes; empty leaves the template's.
    CString AlwaysOnCaption(int nCarrierId) const;
    CString MacaraCaption() const;
    CString BindingsCaption() const;

    BOOL m_bAlwaysOn = FALSE;
    int m_nInactivity = 0;
    BOOL m_bSennet = FALSE;
    BOOL m_bMacara = FALSE;
    BOOL m_bDefaultConns = FALSE;
    // Ticked: the bindings are off.
    BOOL m_bNoBindings = FALSE;
    // The Advanced Data Settings dialog's idle-time index.
    int m_nAutoConnectTimer = 0;
    // "AutoConnect" as filled; the Always-On row of carrier 5 depends on it.
    CString m_strAutoConnectFilled;

private:
    IPrefDataLink& Link();

    IPrefDataLink* m_pLink;
    PrefDataFlags m_flags;
    BOOL m_bFlagsSet = FALSE;
};
