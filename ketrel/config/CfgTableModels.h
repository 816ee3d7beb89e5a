// The Data, Features/Alerts and E911 pages without their windows: their
// field tables, and the few fields a table row cannot say.
#pragma once

#include "CfgFieldModel.h"

// DNS servers, dial strings, MDR mode, data service option and the data
// switches; every field is a plain row.
class CCfgDataModel : public CCfgFieldModel {
public:
    enum FieldId {
        PrimaryDns, SecondaryDns, PktDialString, MdrMode, ServiceOption, QncCalls, Scrm, PppDetection, CreateQnc,
        QncDialString, FieldCount
    };
    CCfgDataModel();
};

// Auto redial, privacy, DTMF, ringer, the alerts and the SMS options; the
// auto redial list stands for an (enabled, interval) pair.
class CCfgFeaturesModel : public CCfgFieldModel {
public:
    enum FieldId {
        AutoRedial, VoicePrivacy, DtmfType, RoamRinger, PrivacyAlert, ServiceAreaAlert, CallFadeAlert, MinuteAlert,
        MsgVolume, SmsTime, SmsReminder, TrafficOnly, DataWarning, FieldCount
    };
    CCfgFeaturesModel();

protected:
    void ReadCustom(int nField) override;
    void WriteCustom(int nField) override;
};

// The emergency numbers of the modem's dial phone book: three the user
// defines, five of the carrier's and the fixed ones. Only the user's are
// written, and only while the index of the first is known.
class CCfgEmergencyModel : public CCfgFieldModel {
public:
    enum FieldId { User1, User2, User3, Carrier1, Carrier2, Carrier3, Carrier4, Carrier5, HardCoded, FieldCount };
    enum { UserCount = 3, CarrierCount = 5, UnknownIndex = 0xFFFF };
    CCfgEmergencyModel();

    void Load() override;
    void Write() override;
    // Whether the last load read where the user's entries lie; until it
    // has, the user's numbers cannot be written.
    BOOL IsUserIndexKnown() const { return m_wFirstUser != UnknownIndex; }
    WORD FirstUserIndex() const { return m_wFirstUser; }

private:
    // Reads the set's present entries into its fields, and where its
    // first entry lies; a set whose information cannot be read is left.
    void ReadSet(WORD wSet, int nFirstField, int nCount, LPCSTR lpszInfoFailed, const LPCSTR* ppszEntryFailed,
                 WORD* pwFirst);

    WORD m_wFirstUser = UnknownIndex;
};
