#include "client/ui/KtImageSetInst.h"
