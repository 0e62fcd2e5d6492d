#pragma once

// The portraits of the head-up display, the target frames and the party window. Monsters and
// NPCs show prepared images, one per mob id. A player character has none: a dummy character of
// its looks is built off screen and drawn once into a square render target through a camera of
// its model, and the target is kept as its portrait, cached by a packed look key. The player's
// own portrait is one larger target, drawn again when the own looks change.
//
//   NiTexture* pkFace = Portrait::GetCharTexture(6, 0, 3, 12, 2);   // drawn once, then cached
//   NiTexture* pkMob = Portrait::GetMobTexture(usMobId);            // its image, or the default

#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "client/services/RenderToTexture.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiRefPtr.h"

class Char;

// PortraitCache
//   Every portrait the client keeps, until Portrait::ReleaseAll.
struct PortraitCache {
    // The own portrait's key when there is none.
    static constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;

    // Player portraits of 64 x 64 by look key.
    static std::map<std::uint32_t, std::unique_ptr<RenderToTexture>> ms_kCharPortraits;
    // Prepared monster and NPC portraits by mob id; ms_kKeptTextures holds their references.
    static std::map<std::uint16_t, NiTexture*> ms_kMobPortraits;
    static std::list<NiRefPtr<NiTexture>> ms_kKeptTextures;
    // The default image, and the 1 x 1 black texture made when it cannot be loaded.
    static NiRefPtr<NiTexture> ms_spDefault;
    static NiRefPtr<NiTexture> ms_spFallback;
    // The player's own portrait of 128 x 128, its key, and whether it was drawn again while the
    // kind-372 state lasts.
    static std::unique_ptr<RenderToTexture> ms_spOwnPortrait;
    static std::uint32_t ms_uiOwnKey;
    static std::uint8_t ms_bOwnRefreshed;
};

class Portrait {
public:
    // The default portrait under the data folder, and the folder and types of the prepared ones.
    static constexpr const char* kDefaultPortraitFile = "game\\MobPortrait\\MP_None.png";
    static constexpr const char* kMobPortraitFolder = "game\\MobPortrait\\";
    static constexpr const char* kMobPortraitPng = ".png";
    static constexpr const char* kMobPortraitTga = ".tga";
    // "MobViewInfo.brn": the portrait image's name.
    static constexpr std::uint32_t kViewPortraitOffset = 134;
    static constexpr std::uint32_t kViewPortraitSize = 32;
    // The sides of the portraits as powers of two: 64 for other players, 128 for the own.
    static constexpr std::uint32_t kCharExponent = 6;
    static constexpr std::uint32_t kOwnExponent = 7;
    // The model's portrait cameras ("Haduri01" to "Haduri03", one taken at random) and the
    // node of its portrait lights.
    static constexpr std::uint32_t kCameraCount = 3;
    static constexpr const char* kLightNode = "Haduri Light";
    // The abnormal state during which the own portrait is drawn once more.
    static constexpr std::uint32_t kRefreshStateKind = 372;
    // The dummy's skin partitions, and the toon shader's limits.
    static constexpr std::uint8_t kDummyBonesPerPartition = 4;
    static constexpr std::uint32_t kToonBonesPerPartition = 20;
    static constexpr std::uint32_t kToonBonesPerVertex = 4;

    // MakeKey
    //   The look key: bits 0-5 the class, bit 6 the gender, bits 7-14 the face id, bits 15-22
    //   the hair id, bits 23-30 the hair colour.
    static std::uint32_t MakeKey(std::uint8_t ucClass, std::uint8_t ucGender, std::uint8_t ucFace,
                                 std::uint8_t ucHair, std::uint8_t ucHairColour);

    // MakeCharKey
    //   The key of a player character's looks as GetPortraitTexture takes them: the first class
    //   of its line, its gender, FindFaceRow's face id, its hair and hair colour.
    static std::uint32_t MakeCharKey(const Char& kChar);

    // GetDefaultTexture
    //   The default portrait, loaded from kDefaultPortraitFile under the data folder on first
    //   use and kept; the 1 x 1 opaque black fallback (made once) while that image does not
    //   load; null only when neither can be made.
    static NiTexture* GetDefaultTexture();

    // GetMobTexture
    //   The cached portrait of the mob id; else the image its "MobViewInfo.brn" row names (text
    //   at 134), ".png" first, then ".tga", else the default portrait; whichever it is, kept and
    //   cached under the mob id.
    static NiTexture* GetMobTexture(std::uint16_t usMobId);

    // GetCharTexture
    //   The player portrait of the looks: the cached target of the key, else one drawn now
    //   (Render, 64 x 64) and cached. The default portrait, nothing cached, when no target can
    //   be made.
    static NiTexture* GetCharTexture(std::uint8_t ucClass, std::uint8_t ucGender,
                                     std::uint8_t ucFace, std::uint8_t ucHair,
                                     std::uint8_t ucHairColour);

    // GetMainCharTexture
    //   The player's own portrait of 128 x 128 by MakeCharKey: a new key draws a new portrait
    //   and keeps it with the key (the previous one destroyed); the same key gives the kept
    //   one, drawn once more while an abnormal state of kind 372 lasts. The default portrait
    //   for null or when no target can be made.
    static NiTexture* GetMainCharTexture(const Char* pkOwn);

    // FindFaceRow
    //   The first "FaceInfo.brn" row (in row order) whose face model and texture numbers for the
    //   class's line and the gender are those given; null when none is. Its first byte is the
    //   face id.
    static const std::uint8_t* FindFaceRow(std::uint8_t ucClass, std::uint8_t ucGender,
                                           std::uint8_t ucFaceModel, std::uint8_t ucFaceTexture);

    // Render
    //   A target of side 2^uiExponent with the looks drawn once: the dummy (BuildDummyChar)
    //   through a "Haduri%02d" camera of its model chosen at random, its "Haduri Light" lights
    //   on, over the class's background colour; the dummy is destroyed afterwards. Without a
    //   dummy the target holds no picture. Null when the target cannot be made.
    static std::unique_ptr<RenderToTexture> Render(std::uint8_t ucClass, std::uint8_t ucGender,
                                                   std::uint8_t ucFace, std::uint8_t ucHair,
                                                   std::uint8_t ucHairColour,
                                                   std::uint32_t uiExponent);

    // BuildDummyChar
    //   An unlisted character of the looks, with no equipment and a random handle; the
    //   monster the player's own character is transformed into instead, while it is. Its model
    //   built, skin partitions of at most 4 bones, the toon shaders when they exist, at the
    //   origin facing (0, -1, 0), idle, updated once. Null when the model is not built.
    static std::unique_ptr<Char> BuildDummyChar(std::uint8_t ucClass, std::uint8_t ucGender,
                                                std::uint8_t ucFace, std::uint8_t ucHair,
                                                std::uint8_t ucHairColour);

    // GetBackgroundColor
    //   The class's portrait background: 1 (255, 188, 137), 6 (0, 255, 248), 11 (0, 255, 189),
    //   16 (255, 137, 247), 21 (120, 0, 0), any other black; always opaque.
    static NiColorRGBA GetBackgroundColor(std::uint8_t ucClass);

    // ReleaseAll
    //   The fallback, the default and the own portrait released (no own key), every player
    //   portrait destroyed, the kept textures and the mob portraits dropped. Counted.
    static void ReleaseAll();

    // GetReleaseCount
    //   How often ReleaseAll ran.
    static unsigned GetReleaseCount();
};
