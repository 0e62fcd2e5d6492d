#pragma once

// The attached effects of one character, which every character embeds: they are shown and
// hidden together and removed when the character goes. The holder lists the effects without
// owning them; the world's effect manager creates and deletes them, and an effect leaves its
// holder's list itself when it ends.

#include <cstdint>
#include <vector>

class AttachEff;

class EffectHolder {
public:
    // EffectHolder
    //   Visible, with no effect listed.
    EffectHolder();

    // ~EffectHolder
    //   Removes every listed effect through the effect manager, in the order they were added.
    virtual ~EffectHolder();

    EffectHolder(const EffectHolder&) = delete;
    EffectHolder& operator=(const EffectHolder&) = delete;

    // Add
    //   Appends the effect to the list and gives it the holder's visibility.
    void Add(AttachEff* pkEffect);

    // Remove
    //   Takes the first entry equal to the effect out of the list; nothing when it is not
    //   listed.
    void Remove(AttachEff* pkEffect);

    // SetVisible
    //   Nothing when the holder already has that visibility; otherwise stores it and shows or
    //   hides every listed effect in order.
    void SetVisible(bool bVisible);

    // IsVisible
    //   The holder's visibility, which each added effect takes.
    bool IsVisible() const { return m_bAttachEffEnabled != 0; }

    // GetCount / GetList / Contains
    //   The listed effects, in the order they were added.
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_kAttachEffList.size()); }
    const std::vector<AttachEff*>& GetList() const { return m_kAttachEffList; }
    bool Contains(const AttachEff* pkEffect) const;

protected:
    std::uint8_t m_bAttachEffEnabled;
    std::vector<AttachEff*> m_kAttachEffList;
};
