#include "client/world/ItemAmountNotifier.h"
