#include "client/windows/status/InventoryWin.h"
