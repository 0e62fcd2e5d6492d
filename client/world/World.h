#pragma once

// The game world, one instance for the whole run. Only the screen size it projects its
// head-up texts and picks with is here so far; the maps, the scene layers and the camera come
// with the world.

class World {
public:
    // GetInstance
    //   The world.
    static World& GetInstance();

    // SetScreenSize
    //   The size in pixels of the screen the world is drawn to; the application tells it at
    //   start-up and after every display change.
    void SetScreenSize(float fWidth, float fHeight);

    float GetScreenWidth() const { return m_fScreenWidth; }
    float GetScreenHeight() const { return m_fScreenHeight; }

private:
    World() = default;

    float m_fScreenWidth = 0.0f;
    float m_fScreenHeight = 0.0f;
};
