#pragma once

// The push button. Only its type record is here so far: a window tells its buttons apart by it
// (KtWin::SetEnableButtons). Its images, looks and click come with the button family, which
// derives it from the image window and keeps the record's parent KtWin.

#include "client/ui/KtWin.h"

class KtWinBut : public KtWin {
    NiDeclareTypeRecord(KtWinBut, KtWin);

public:
    // KtWinBut
    //   A window with KtWin's defaults.
    KtWinBut() = default;
};
