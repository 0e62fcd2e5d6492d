#pragma once

// Combat feedback over the characters: the amount of a hit as a row of digit images that fly
// and fade, the words Miss, Block, Resist and Immune, and for a critical hit on a monster a
// screen flash, a sound and an effect on the monster's chest. Everything is drawn by an
// orthographic screen camera of its own on top of the 3D scene; every number follows its
// character's head as the character and the camera move. There is one instance: the
// application initialises it at start-up and clears it at termination, the battle messages show
// hits through DamageNumbers::Show, and the game framework updates it every frame and draws it
// after the scene.

#include <cstdint>
#include <list>
#include <memory>

#include "client/ui/KtUiCamera.h"
#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"

class NodeAniTimer;

// One digit or word image: its size in pixels and one screen quad textured with it.
struct DigitGlyph {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    NiScreenElementsPtr m_spElement;
};

// One number or word on screen: a node holding its glyphs side by side, owned by a character.
class NumberGroup {
public:
    // The owner handle at construction: nobody.
    static constexpr std::uint16_t kNoOwner = 0xFFFF;
    // How far above the name tag the group stands, and the range beyond which it is dropped.
    static constexpr float kAnchorRaise = 10.0f;
    static constexpr float kRange = 3100.0f;

    // NumberGroup
    //   No owner, times 0, life 1.0 s, alive, a new empty node, no advance, height 0.
    NumberGroup();
    virtual ~NumberGroup();

    NumberGroup(const NumberGroup&) = delete;
    NumberGroup& operator=(const NumberGroup&) = delete;

    // AddGlyph
    //   Places pkNode at the current advance, grows the height when uiHeight is greater than it
    //   (by uiHeight), moves the advance on by uiAdvance, hides the node until the first
    //   Update that shows the group, hangs it under the group node and updates it once.
    void AddGlyph(NiAVObject* pkNode, std::uint32_t uiAdvance, std::uint32_t uiHeight);

    // AddSign
    //   AddGlyph for a word: the node stays shown, and the alpha controller of its material
    //   property (when it has one) runs at frequency 1.0.
    void AddSign(NiAVObject* pkNode, std::uint32_t uiAdvance, std::uint32_t uiHeight);

    // Start
    //   Start time and last update = fTime.
    void Start(float fTime);

    // IsAlive
    //   Alive and no more than the life past the start time at fTime.
    virtual bool IsAlive(float fTime) const;

    // Update
    //   Follows the owner: its name tag raised by 10 is projected with pkCamera and the group
    //   node placed there in pkScreen's pixels, its depth mapped from the scene camera's depth
    //   range into the screen camera's; glyphs still hidden show and start their controllers at
    //   the start time; the node is updated at fTime. An owner gone, or farther than 3100 from
    //   the camera, ends the group (alive 0); an anchor off the screen hides the group.
    virtual void Update(float fTime, NiCamera* pkCamera, NiCamera* pkScreen);

    // The fields.
    std::uint16_t GetOwner() const { return m_usOwner; }
    void SetOwner(std::uint16_t usOwner) { m_usOwner = usOwner; }
    float GetStartTime() const { return m_fStartTime; }
    float GetLastUpdateTime() const { return m_fLastUpdate; }
    float GetLife() const { return m_fLife; }
    void SetLife(float fLife) { m_fLife = fLife; }
    bool GetAlive() const { return m_ucAlive != 0; }
    NiNode* GetNode() const { return m_spNode; }
    std::uint32_t GetXAdvance() const { return m_uiXAdvance; }
    std::uint32_t GetHeight() const { return m_uiHeight; }

private:
    std::uint16_t m_usOwner;
    float m_fStartTime;
    float m_fLastUpdate;
    float m_fLife;
    std::uint8_t m_ucAlive;
    NiNodePtr m_spNode;
    std::uint32_t m_uiXAdvance;
    std::uint32_t m_uiHeight;
};

class DamageNumbers {
public:
    // The digit sets, each with the digits 0 to 9; a digit's node in "Number.nif" is named by
    // its set's prefix and the digit in two places ("W20p00" ... "H09").
    static constexpr std::uint32_t kSetCount = 6;
    static constexpr std::uint32_t kDigitCount = 10;
    static constexpr const char* kSetPrefixes[kSetCount] = {"W20p", "R20p", "Y20p",
                                                            "G20p", "S",    "H"};
    // The words, by index.
    enum Word : std::uint32_t { kMiss = 0, kBlock = 1, kResist = 2, kImmune = 3, kWordCount = 4 };
    static constexpr const char* kWordNames[kWordCount] = {"Miss", "Block", "Resist", "Immune"};

    // The files: the numbers and the flash in the effect folder, the hit controllers in the
    // controller folder.
    static constexpr const char* kNumbersFile = "Number.nif";
    static constexpr const char* kFlashFile = "CriticalEffect.nif";
    static constexpr const char* kNormalHitFile = "NormalHitCtrl.nif";
    static constexpr const char* kCriticalHitFile = "CriticalHitCtrl.nif";

    // The value word of Show: the amount in the low 16 bits, and its flags.
    static constexpr std::uint32_t kAmountMask = 0xFFFF;
    static constexpr std::uint32_t kImmuneBit = 1u << 20;
    static constexpr std::uint32_t kSecondColourBit = 1u << 23;
    static constexpr std::uint32_t kResistBit = 1u << 24;
    static constexpr std::uint32_t kBlockBit = 1u << 25;
    static constexpr std::uint32_t kNothingBit = 1u << 26;
    static constexpr std::uint32_t kSetFiveBit = 1u << 28;
    static constexpr std::uint32_t kMissBit = 1u << 29;
    static constexpr std::uint32_t kCriticalBit = 1u << 30;

    // A critical digit's extra spacing, a word's life, the flash's raise over the name tag,
    // the critical sound and chest effect, and the abnormal-state kind that makes a monster
    // stand up when hit critically.
    static constexpr std::uint32_t kCriticalSpacing = 10;
    static constexpr float kWordLife = 1.0f;
    static constexpr float kFlashRaise = 20.0f;
    static constexpr std::uint32_t kCriticalSound = 31;
    static constexpr const char* kChestEffect = "Critical_Chest";
    static constexpr std::uint32_t kStandUpStateKind = 307;
    // The visible-object list the screen root is culled into.
    static constexpr std::uint32_t kVisibleEntries = 1024;

    // Init
    //   Start-up: the screen camera fitted to the screen; its root tests depth without writing
    //   it, blends by source alpha and takes a new white emissive material; then LoadNumbers
    //   and LoadHitControllers. True when both succeed. A second Init clears the first.
    static bool Init();

    // Clear
    //   Termination: the flash, the glyphs, the controllers, every group (detached and deleted)
    //   and the screen camera are released.
    static void Clear();

    // LoadNumbers
    //   The six digit sets and the four words from "Number.nif" of the effect folder, then the
    //   flash scene. False at the first missing node, geometry or file (what loaded stays).
    static bool LoadNumbers();

    // LoadHitControllers
    //   The move and fade controllers of "NormalHitCtrl.nif" and the move, noise, size and fade
    //   controllers of "CriticalHitCtrl.nif" (controller folder), each timed from its own start
    //   and inactive; the lives from the move controllers' end key times. False at the first
    //   missing file, node or controller.
    static bool LoadHitControllers();

    // Show
    //   The hit of the value word over the character of the handle: Block alone; Resist and
    //   then the rest; Miss or Immune alone; nothing for bit 26; otherwise the amount, critical
    //   (with the flash, the sound and the chest effect on a monster) or in the set of bits 28
    //   and 23 and of the character's kind.
    static void Show(std::uint16_t usHandle, std::uint32_t uiValue);

    // ShowNumber
    //   The amount's decimal digits of the set over the character, flying with the normal or
    //   the critical controllers. Nothing without the character, beyond 3100 units of the main
    //   camera, for a set out of range or without its digit 0.
    static void ShowNumber(std::uint16_t usHandle, std::uint32_t uiAmount, std::uint32_t uiSet,
                           bool bCritical);

    // ShowMiss / ShowBlock / ShowResist / ShowImmune
    //   The word over the character for 1.0 s; nothing unless the word loaded and the character
    //   stands within 3100 units of the main camera.
    static void ShowMiss(std::uint16_t usHandle);
    static void ShowBlock(std::uint16_t usHandle);
    static void ShowResist(std::uint16_t usHandle);
    static void ShowImmune(std::uint16_t usHandle);

    // Update
    //   Per frame: the groups no longer alive go, the others follow their characters with
    //   pkCamera, the screen camera and its root are updated, and the flash follows its owner
    //   until its animation has run out.
    static void Update(float fTime, NiCamera* pkCamera);

    // Render
    //   The screen root culled and drawn with the screen camera; nothing before Init.
    static void Render();

    // What the instance holds, for the application's display change and the tests.
    static KtUiCamera* GetScreenCamera();
    static NiNode* GetScreenRoot();
    static const std::list<std::unique_ptr<NumberGroup>>& GetGroups();
    static const DigitGlyph& GetDigit(std::uint32_t uiSet, std::uint32_t uiDigit);
    static const DigitGlyph& GetWord(Word eWord);
    static NiTransformController* GetNormalMove();
    static NiAlphaController* GetNormalFade();
    static float GetNormalLife();
    static NiTransformController* GetCriticalMove();
    static NiTransformController* GetCriticalNoise();
    static NiTransformController* GetCriticalSize();
    static NiAlphaController* GetCriticalFade();
    static float GetCriticalLife();
    static NodeAniTimer* GetFlash();
    static bool IsFlashActive();
    static std::uint16_t GetFlashOwner();

private:
    // ShowWord
    //   The step every ShowMiss ... ShowImmune shares.
    static void ShowWord(std::uint16_t usHandle, Word eWord);
};
