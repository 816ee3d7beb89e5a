// Resource ids of VyxUtility's language library.
#pragma once

#define IDS_VYX_ERROR_DETAIL    5102
#define IDS_VYX_BUTTON_TIP      5104
