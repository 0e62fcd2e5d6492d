#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiExtraData.h"

// One named moment of an animation clip: a time and a text (owned copy, may be null).
class NiTextKey {
public:
    // NiTextKey
    //   Time 0 and a null text, or the given time and a copy of pcText.
    NiTextKey() = default;
    NiTextKey(float fTime, const char* pcText);

    // GetTime / SetTime
    float GetTime() const { return m_fTime; }
    void SetTime(float fTime) { m_fTime = fTime; }

    // GetText
    //   The text; null when the key has none.
    const char* GetText() const { return m_pcText.get(); }

    // SetText
    //   Replaces the text with a copy of pcText; null leaves none.
    void SetText(const char* pcText);

    // TakeText
    //   Makes pcText, a new[] array, the key's text (null: none).
    void TakeText(char* pcText) { m_pcText.reset(pcText); }

private:
    float m_fTime = 0.0f;
    std::unique_ptr<char[]> m_pcText;
};

// Extra data holding the text keys of a clip in the order they were loaded or given; sequences
// and game code search them for event times.
class NiTextKeyExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiTextKeyExtraData, NiExtraData);

public:
    // NiTextKeyExtraData
    //   No keys.
    NiTextKeyExtraData();
    ~NiTextKeyExtraData() override;

    // CreateObject
    //   A new NiTextKeyExtraData without keys for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new object with the name and independent copies of every key; the keys are copied only
    //   when the object is exactly of this class.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / SaveBinary
    //   The name, a u32 key count, then per key an f32 time and a counted text (length 0: null).
    //   A count the rest of the file cannot hold fails the load.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class (the name is not compared), equal counts, and pairwise equal times and texts
    //   (byte for byte; a null text equals only a null text); false for null.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The name's lines, the header, the count, then "TextKey = Time = t : Text = x" per key.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetKeys
    //   The key array (null without keys) and its count in uiNumKeys.
    NiTextKey* GetKeys(std::uint32_t& uiNumKeys) const;

    // SetKeys
    //   Replaces the keys with copies of uiNumKeys of them; 0 or null leaves none.
    void SetKeys(const NiTextKey* pkKeys, std::uint32_t uiNumKeys);

protected:
    // CopyMembers
    //   Copies the name, the count and (for this exact class) the keys.
    void CopyMembers(NiTextKeyExtraData* pkClone, NiCloneContext& kCloning);

private:
    std::uint32_t m_uiNumKeys;
    std::unique_ptr<NiTextKey[]> m_pkKeys;
};

using NiTextKeyExtraDataPtr = NiRefPtr<NiTextKeyExtraData>;
