#pragma once

// The character manager. Only the player's own character and the characters' default speeds
// are here so far; the other characters, their models and their update come with the
// characters.

#include <cstdint>
#include <memory>

class MainChar;

class CharManager {
public:
    // The default walk and run speeds start-up sets, in world units per second.
    static constexpr float kDefaultWalkSpeed = 60.0f;
    static constexpr float kDefaultRunSpeed = 115.0f;

    // GetInstance
    //   The character manager.
    static CharManager& GetInstance();

    // CreateMainChar
    //   Makes the player's own character and points g_PKMAINCHAR at it; a second call keeps
    //   the one made. False when it cannot be allocated.
    bool CreateMainChar();

    // FindByHandle
    //   The character with the handle (the player's own too), or null; 65535 is never found.
    MainChar* FindByHandle(std::uint16_t usHandle) const;

    // RemoveAll
    //   Destroys every character, the player's own included (g_PKMAINCHAR becomes null).
    void RemoveAll();

    // SetDefaultSpeeds / GetWalkSpeed / GetRunSpeed
    //   The speeds characters move at unless their own data says otherwise; 0 before start-up.
    void SetDefaultSpeeds(float fWalk, float fRun);
    float GetWalkSpeed() const { return m_fWalkSpeed; }
    float GetRunSpeed() const { return m_fRunSpeed; }

private:
    CharManager() = default;

    std::unique_ptr<MainChar> m_spMainChar;
    float m_fWalkSpeed = 0.0f;
    float m_fRunSpeed = 0.0f;
};

// The managers beside the characters that start-up starts after the character manager: the
// models and textures the characters share, and the items lying on the ground. Their start-up
// has nothing to load yet and succeeds; their shutdown releases nothing yet.
class CharResourceManager {
public:
    // Init / Shutdown
    //   Init always true; IsInitialized between the two.
    static bool Init();
    static void Shutdown();
    static bool IsInitialized();
};

class DropItemManager {
public:
    static bool Init();
    static void Shutdown();
    static bool IsInitialized();
};

// Portrait
//   The portrait caches: the pictures of characters drawn for the portrait windows.
class Portrait {
public:
    // ReleaseAll
    //   Releases every cached portrait; they are drawn again when next needed. Counted.
    static void ReleaseAll();

    // GetReleaseCount
    //   How often ReleaseAll ran.
    static unsigned GetReleaseCount();
};
