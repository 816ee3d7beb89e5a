// Nothing of <tchar.h> is needed on this side.
#pragma once
