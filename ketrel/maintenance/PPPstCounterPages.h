// The five pages of plain counters: each is its template, its log source
// and its lists, in the order they are read; the body is CPPPstCounterPage.
#pragma once

#include "PPPstPage.h"

class CPPPstRlp : public CPPPstCounterPage {
public:
    CPPPstRlp() : CPPPstCounterPage(IDD_PST_RLP, "PPPstRlp", {protostats::kRlp, IDC_PST_LIST_PLACE}) {}
};

class CPPPstRlp3 : public CPPPstCounterPage {
public:
    CPPPstRlp3() : CPPPstCounterPage(IDD_PST_RLP3, "PPPstRlp3", {protostats::kRlp3, IDC_PST_LIST_PLACE}) {}
};

// The ICMP values are read before the IP values.
class CPPPstIPICMP : public CPPPstCounterPage {
public:
    CPPPstIPICMP()
        : CPPPstCounterPage(IDD_PST_IPICMP, "PPPstIPICMP", {protostats::kIcmp, IDC_PST_ICMP_PLACE},
                            {protostats::kIp, IDC_PST_IP_PLACE})
    {
    }
};

class CPPPstPPP : public CPPPstCounterPage {
public:
    CPPPstPPP() : CPPPstCounterPage(IDD_PST_PPP, "PPPstPPP", {protostats::kPpp, IDC_PST_LIST_PLACE}) {}
};

class CPPPstTCP : public CPPPstCounterPage {
public:
    CPPPstTCP()
        : CPPPstCounterPage(IDD_PST_TCP, "PPPstTCP", {protostats::kTcp, IDC_PST_TCP_PLACE},
                            {protostats::kUdp, IDC_PST_UDP_PLACE})
    {
    }
};
