#pragma once

// The world's start-up managers beside the world: the head-up text layer (speech balloons and
// name lines) and the hit-text effects, and the map object manager (the effect manager has its
// own file). Only their life is here so far: the head-up text layer and the hit texts make
// their screen-space cameras at start-up and install them (ScreenTextCameras.h), and release
// them at shutdown; the texts and map objects themselves come with the world.

#include <cstdint>


class HeadUpTextManager {
public:
    // Init
    //   Makes the layer's camera and installs it; false when it cannot be made.
    static bool Init();
    // Shutdown
    //   Releases the camera.
    static void Shutdown();
    // Clear
    //   Removes every speech balloon and name line; the texts come with the head-up text
    //   layer, so this is counted.
    static void Clear();
    static std::uint32_t GetClearCount();
};

class DamageNumbers {
public:
    // Init
    //   Makes the hit texts' camera and installs it; false when it cannot be made.
    static bool Init();
    // Shutdown
    //   Releases the camera.
    static void Shutdown();
};

class MapObjectManager {
public:
    // Init
    //   Nothing to do; always true.
    static bool Init();
};
