#include "client/ui/KtWinImage.h"
