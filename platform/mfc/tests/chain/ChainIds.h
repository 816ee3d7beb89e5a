// Resource ids shared by the resource-chain test program and its libraries.
#pragma once

#define IDS_CHAIN_LIBRARY_ONLY 9001
#define IDS_CHAIN_BOTH 9002
#define IDS_CHAIN_PROGRAM_ONLY 9003
#define IDS_CHAIN_LONG 9004
#define IDB_CHAIN_DOT 9100
#define IDD_CHAIN_BOX 9200
