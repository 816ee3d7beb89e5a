// The main window as the foundation sees it (IAppMainWindow): the main
// window sets it when it is made.
#pragma once

#include "app/AppMainWindow.h"

IAppMainWindow& MainWindowLink();
