#pragma once

// The menu texture manager. Its start-up has nothing to do and succeeds.

class MenuTextureManager {
public:
    // Init
    //   Always true.
    static bool Init();
};
