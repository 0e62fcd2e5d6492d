#include "client/ui/KtImageSet.h"
