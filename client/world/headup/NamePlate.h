#pragma once

// Name plates: the text hanging over a thing in the world. A character's name with its title
// and guild line, a dropped item's name in its grade colour, a house object's label. The
// head-up text layer makes a plate for every visible thing that has none, drops plates that are
// no longer valid and updates every plate once a frame: the plate's node moves to the projected
// screen point of its anchor and fades with the distance. The texts are atlas sprites hung
// under the plate's node. Colours are GDI COLORREF values (0x00BBGGRR).

#include <cstdint>
#include <string>

#include "client/world/headup/TextSprite.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"

class Char;
class GroundItemEntry;
struct MiniHouseObjectView;

// Distances of the plates, signs and balloons: alpha 1 up to kPlateFadeStart, fading to 0 at
// kPlateFadeEnd (the show range).
inline constexpr float kPlateFadeStart = 700.0f;
inline constexpr float kPlateFadeEnd = 1000.0f;

// ShouldShowCharName
//   Whether the character of the handle gets a name plate, seen by the scene camera: shown,
//   its name not hidden, within 1000.0, not running a store, its kind's name option on (the
//   player's target and the character under the mouse need none), visible to the player and
//   no monster of a kind without names (13, 19, 20, 24, 27).
bool ShouldShowCharName(std::uint16_t usHandle, const NiCamera* pkSceneCamera);

// ShouldShowGroundItemName
//   Whether the dropped item of the handle exists within 1000.0 with the ItName option on or
//   the mouse on it.
bool ShouldShowGroundItemName(std::uint16_t usHandle, const NiCamera* pkSceneCamera);

// ShouldShowMiniHouseObjectName
//   Whether the house object of the id has a record and stands within 1000.0.
bool ShouldShowMiniHouseObjectName(std::uint16_t usId, const NiCamera* pkSceneCamera);

// PlateAlpha
//   1 below 700.0, falling linearly to 0 at 1000.0, 0 beyond.
float PlateAlpha(float fDistance);

class NamePlate {
public:
    static constexpr std::uint16_t kNoHandle = 0xFFFF;
    // 3D plates move up by this much (the player's own plate by kOwnLift more) and shrink to
    // 1 - kScaleDrop at kFadeStart and beyond.
    static constexpr float kLift3D = 15.0f;
    static constexpr float kOwnLift = 8.0f;
    static constexpr float kScaleDrop = 0.1f;

    NamePlate() = default;
    virtual ~NamePlate();

    NamePlate(const NamePlate&) = delete;
    NamePlate& operator=(const NamePlate&) = delete;

    // Init
    //   Keeps the handle, finds the thing and makes the node and sprites; false (no node, no
    //   sprites) when the thing is missing.
    virtual bool Init(std::uint16_t usHandle, NameTextAtlas* pkAtlas) = 0;

    // Update
    //   Fades the plate with the distance of the camera to the thing and moves the node to the
    //   projected anchor (hidden when it does not project); 3D plates move up and shrink with
    //   the distance. Nothing when the thing is missing.
    virtual void Update(float fTime, NiCamera* pkSceneCamera, NiCamera* pkLayerCamera);

    // IsValid
    //   Whether the plate still stands for what its thing shows.
    virtual bool IsValid(const NiCamera* pkSceneCamera) = 0;

    // SetAlpha
    //   The alpha of every sprite of the plate.
    virtual void SetAlpha(float fAlpha) = 0;

    std::uint16_t GetHandle() const { return m_usHandle; }
    NiNode* GetNode() const { return m_spNode; }
    const NiPoint3& GetScreenAnchor() const { return m_kScreenAnchor; }

protected:
    // FindAnchor
    //   The world point the plate hangs at and the point its fade is measured from; false
    //   when the thing is missing.
    virtual bool FindAnchor(NiPoint3& rkAnchor, NiPoint3& rkFadePoint) const = 0;

    // IsOwnPlate
    //   Whether this is the plate of the player's own character.
    virtual bool IsOwnPlate() const { return false; }

    // AttachSprite
    //   Shows the desc on the sprite and hangs its quad (when it got one) under the node.
    void AttachSprite(TextSprite* pkSprite, const TextSpriteDesc& kDesc);

    std::uint16_t m_usHandle = kNoHandle;
    NiPoint3 m_kScreenAnchor{0.0f, 0.0f, 0.0f};
    NiNodePtr m_spNode;
};

class CharNamePlate : public NamePlate {
public:
    // Colours of the plate.
    static constexpr COLORREF kMissingColour = 0xFF00FF;
    static constexpr COLORREF kOwnColour = 0xD9FF00;
    static constexpr COLORREF kNpcColour = 0x32FFFF;
    static constexpr COLORREF kGatherColour = 0xFA82FF;
    static constexpr COLORREF kPlayerColour = 0xFFFFFF;
    static constexpr COLORREF kPartyColour = 0xFAC036;
    static constexpr COLORREF kHostileColour = 0x0000FF;
    static constexpr COLORREF kTitleColour = 0xFFFF;
    static constexpr COLORREF kGuildColour = 0x00FF00;
    static constexpr COLORREF kAllyGuildColour = 0x00FFFF;
    static constexpr COLORREF kOtherGuildColour = 0x0000FF;
    // The display texts of a character in state 4 and of the academy word.
    static constexpr std::uint32_t kStateFourNameText = 2477915369u;
    static constexpr std::uint32_t kAcademyText = 2258887652u;

    bool Init(std::uint16_t usHandle, NameTextAtlas* pkAtlas) override;
    bool IsValid(const NiCamera* pkSceneCamera) override;
    void SetAlpha(float fAlpha) override;

    // TextChanged / ColourChanged
    //   Whether a text (name, title, guild line) or a colour the character shows now differs
    //   from the plate's; false when the character is missing.
    virtual bool TextChanged();
    virtual bool ColourChanged();

    // The texts and colours of a character.
    static std::string GetDisplayName(const Char* pkChar);
    static std::string GetTitleText(const Char* pkChar);
    static std::string GetGuildText(const Char* pkChar);
    static COLORREF GetNameColour(const Char* pkChar);
    static COLORREF GetGuildColour(const Char* pkChar);

    TextSprite* GetNameSprite() const { return m_spName; }
    TextSprite* GetTitleSprite() const { return m_spTitle; }
    TextSprite* GetGuildSprite() const { return m_spGuild; }

protected:
    bool FindAnchor(NiPoint3& rkAnchor, NiPoint3& rkFadePoint) const override;
    bool IsOwnPlate() const override;

private:
    TextSpritePtr m_spName;
    TextSpritePtr m_spTitle;
    TextSpritePtr m_spGuild;
};

class GroundItemNamePlate : public NamePlate {
public:
    // The colour of an item without a valid ItemInfo row, and the grade field's offset.
    static constexpr COLORREF kNoRowColour = 0x32F3FF;
    static constexpr std::uint32_t kGradeOffset = 309;

    bool Init(std::uint16_t usHandle, NameTextAtlas* pkAtlas) override;
    bool IsValid(const NiCamera* pkSceneCamera) override;
    void SetAlpha(float fAlpha) override;

    // GetGradeColour
    //   The colour of the item's grade: 0 white, 1 green, 2 and 5 gold, 3 orange, 4 violet,
    //   others white.
    static COLORREF GetGradeColour(std::uint16_t usItemId);

    TextSprite* GetNameSprite() const { return m_spName; }

protected:
    bool FindAnchor(NiPoint3& rkAnchor, NiPoint3& rkFadePoint) const override;

private:
    TextSpritePtr m_spName;
};

class MiniHouseObjectNamePlate : public NamePlate {
public:
    static constexpr COLORREF kLabelColour = 0xFFFF;
    // Without a "Name" object the label hangs this far above the object.
    static constexpr float kLabelLift = 56.0f;

    bool Init(std::uint16_t usHandle, NameTextAtlas* pkAtlas) override;
    bool IsValid(const NiCamera* pkSceneCamera) override;
    void SetAlpha(float fAlpha) override;

    // GetLabelText
    //   "[owner] name" of the object.
    static std::string GetLabelText(const MiniHouseObjectView& kObject);

    TextSprite* GetLabelSprite() const { return m_spLabel; }

protected:
    bool FindAnchor(NiPoint3& rkAnchor, NiPoint3& rkFadePoint) const override;

private:
    TextSpritePtr m_spLabel;
};
