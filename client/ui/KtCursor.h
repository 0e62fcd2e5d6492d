#pragma once

// The interface a cursor gives the window manager: where it is and whether it shows. The game
// cursor of the shell implements it; the window manager holds the one cursor it is given.

class KtCursor {
public:
    virtual ~KtCursor() = default;

    // SetPosition
    //   Moves the cursor to a point of the render window, in screen pixels.
    virtual void SetPosition(int iX, int iY) = 0;

    // GetX / GetY
    //   The cursor's position.
    virtual int GetX() const = 0;
    virtual int GetY() const = 0;
};
