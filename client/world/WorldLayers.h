#pragma once

// The world's start-up managers beside the world: the head-up text layer (speech balloons and
// name lines) and the map object manager (the effect manager and the damage numbers have their
// own files). Only their life is here so far: the head-up text layer makes its screen-space
// camera at start-up and installs it (ScreenTextCameras.h), and releases it at shutdown; the
// texts and map objects themselves come with the world.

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

class MapObjectManager {
public:
    // Init
    //   Nothing to do; always true.
    static bool Init();
};
