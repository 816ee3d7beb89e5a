// Resource ids of the shared helpers' test program, beside the program's
// own resources that it carries too.
#pragma once

#define IDB_TEST_PALETTE8       9001
#define IDB_TEST_TRUECOLOUR     9002

#define IDD_TEST_SORTLIST       9100
// The report lists: 612 tells its parent of column clicks before sorting.
#define IDC_TEST_REPORT_LIST    612
#define IDC_TEST_PLAIN_LIST     700
