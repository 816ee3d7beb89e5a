// Resource ids of the foundation's test program, beside the program's own.
#pragma once

#define IDS_TEST_ONE_ARG 60001
