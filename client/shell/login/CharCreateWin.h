#pragma once

// The information window of character creation, built from "\CharCreate\CreatCharInfo.nif"
// and drawn with shared texture 5: the rows of class, gender, face, hair and hair colour (the
// last three with left/right arrows that edit the creation appearance in place), the face
// portrait and the name box.
//
// The row nodes do not name what the rows show: "Sex" shows the class, "Job" the gender, "Hair"
// the face, "Color" the hair and "Face" the hair colour; each row's arrows change what it shows.

#include <cstdint>

#include "client/ui/KtPortraitWin.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

struct CharAppearance;
class CharCreateFrameWork;

class CharCreateWin : public KtWinFrame {
    NiDeclareTypeRecord(CharCreateWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The layout under the menu folder and the shared texture the window is drawn with.
    static constexpr const char* kLayoutFile = "\\CharCreate\\CreatCharInfo.nif";
    static constexpr std::uint32_t kTextureSlot = 5;

    // The arrows' commands: the face, hair and hair colour one step back and forward.
    static constexpr std::uint32_t kFacePrevCommand = 4;
    static constexpr std::uint32_t kFaceNextCommand = 5;
    static constexpr std::uint32_t kHairPrevCommand = 6;
    static constexpr std::uint32_t kHairNextCommand = 7;
    static constexpr std::uint32_t kHairColorPrevCommand = 8;
    static constexpr std::uint32_t kHairColorNextCommand = 9;

    // The rows in order: class, gender, face, hair, hair colour.
    static constexpr std::uint32_t kRowCount = 5;
    static constexpr std::uint32_t kClassRow = 0;
    static constexpr std::uint32_t kGenderRow = 1;
    static constexpr std::uint32_t kFaceRow = 2;
    static constexpr std::uint32_t kHairRow = 3;
    static constexpr std::uint32_t kHairColorRow = 4;

    // The display texts: the genders, no face, and the name box's label.
    static constexpr std::uint32_t kFemaleText = 2778764963;
    static constexpr std::uint32_t kMaleText = 1298110357;
    static constexpr std::uint32_t kNoFaceText = 4127055899;
    static constexpr std::uint32_t kNameLabelText = 1319409301;

    // The name box's longest name.
    static constexpr std::uint32_t kNameLength = 16;

    // CharCreateWin
    //   A window without appearance, owner or parts; the positions 0.
    CharCreateWin();

    // ~CharCreateWin
    //   Releases the name box and the parts, and empties the shared portrait caches.
    ~CharCreateWin() override;

    // CreateCharCreateWin
    //   The factory: a registered window made by Create for the appearance it edits and the
    //   owner; null when Create fails (nothing is left registered).
    static CharCreateWin* CreateCharCreateWin(CharAppearance* pkAppearance,
                                              CharCreateFrameWork* pkOwner);

    // ---- Overrides ----

    // Update
    //   The frame's update, then the value texts from the appearance and the face position.
    void Update(float fTime) override;

    // OnCommand
    //   4/5 the face, 6/7 the hair, 8/9 the hair colour one step back/forward with wrap in its
    //   allowed list, written into the appearance, then the owner's ApplyFace, ApplyHair or
    //   ApplyHairColor. Other ids (or no appearance) nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // SetShow
    //   Shows or hides the window; showing also gives the name box the keyboard focus.
    void SetShow(bool bShow) override;

    // ---- Virtual operations added ----

    // Create
    //   Builds the window for the appearance and the owner: the frame from "Panel", the five
    //   labelled rows with their arrows, the portrait over "Face_Mask", the focused name box
    //   at "Name" with its label, placed at (10, 10) on a width of 800, else (0, 10), not
    //   draggable; the positions 0. False without shared texture 5, the layout, "Panel", a row
    //   node, "Face_Mask" or "Name" (the parts made so far are destroyed).
    virtual bool Create(CharAppearance* pkAppearance, CharCreateFrameWork* pkOwner);

    // ---- Non-virtual operations ----

    // SetCardClass
    //   Card index 0-4: the appearance's class := 1, 6, 11, 16 or 21, then the hair follows
    //   the new allowed list and the owner's RebuildPreviews. Other indexes (or no
    //   appearance) change nothing.
    void SetCardClass(std::uint32_t uiCardIndex);

    // SetCardGender
    //   The appearance's gender bit := bMale, then as SetCardClass; nothing without an
    //   appearance.
    void SetCardGender(bool bMale);

    // DropNameFocus
    //   The name box gives up the keyboard focus (its text stays shown).
    void DropNameFocus();

    // FocusAndClearName
    //   The name box takes the keyboard focus, then its text is emptied.
    void FocusAndClearName();

    // GetNameText
    //   The name box's text; empty before Create.
    const char* GetNameText() const;

    // GetPortraitWin / GetNameBox / GetValueText / GetLabelText / GetAppearance / GetOwner
    //   The parts (null before Create; a row index past the last gives null), the appearance
    //   edited and the owner.
    KtPortraitWin* GetPortraitWin() const { return m_spPortrait; }
    KtWinInput* GetNameBox() const { return m_spNameBox; }
    KtWinText* GetValueText(std::uint32_t uiRow) const;
    KtWinText* GetLabelText(std::uint32_t uiRow) const;
    CharAppearance* GetAppearance() const { return m_pkAppearance; }
    CharCreateFrameWork* GetOwner() const { return m_pkOwner; }

    // GetHairPosition / GetHairColorPosition / GetFacePosition
    //   The positions in the allowed lists.
    std::int32_t GetHairPosition() const { return m_iHairPosition; }
    std::int32_t GetHairColorPosition() const { return m_iHairColorPosition; }
    std::int32_t GetFacePosition() const { return m_iFacePosition; }

private:
    // CreateParts
    //   The steps of Create; false at the first missing part.
    bool CreateParts();

    // ReleaseParts
    //   Drops the references to the parts.
    void ReleaseParts();

    // StepFace / StepHair / StepHairColor
    //   One step (-1 or +1) with wrap in the allowed list, written into the appearance, then
    //   the owner's re-apply of that part.
    void StepFace(std::int32_t iStep);
    void StepHair(std::int32_t iStep);
    void StepHairColor(std::int32_t iStep);

    // FollowHairList
    //   The hair after the class or gender changed: the entry at the hair position of the new
    //   list, else position 0 and the first entry (0 for an empty list); then RebuildPreviews.
    void FollowHairList();

    NiRefPtr<KtPortraitWin> m_spPortrait;
    CharAppearance* m_pkAppearance;
    NiRefPtr<KtWinInput> m_spNameBox;
    NiRefPtr<KtWinText> m_aspValueTexts[kRowCount];
    NiRefPtr<KtWinText> m_aspLabelTexts[kRowCount];
    std::int32_t m_iHairPosition;
    std::int32_t m_iHairColorPosition;
    std::int32_t m_iFacePosition;
    CharCreateFrameWork* m_pkOwner;
};
