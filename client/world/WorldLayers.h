#pragma once

// The map object manager's start-up step beside the world (the effect manager, the damage
// numbers and the head-up text layer have their own files). The map objects themselves come
// with the world.

class MapObjectManager {
public:
    // Init
    //   Nothing to do; always true.
    static bool Init();
};
