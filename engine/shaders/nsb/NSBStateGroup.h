#pragma once

// An ordered list of (state, value) settings with a save flag: the render states of an
// implementation or a pass, or the stage and sampler states of a texture stage. Render states
// are kept under the engine's own numbering (NSBRenderStates.h) and turn into Direct3D 9
// states and values only when a renderer group is filled.
//
// Record: u32 entry count, then per entry the flags, state and value (u32 each) and the
// attribute name (string).

#include <cstdint>
#include <memory>
#include <vector>

class NiBinaryStream;
class NiD3DRenderStateGroup;
class NiD3DTextureStageGroup;

class NSBStateGroup {
public:
    // The flag bits of an entry.
    static constexpr std::uint32_t SAVE = 0x1;          // restored after drawing
    static constexpr std::uint32_t SKIP = 0x2;          // ignored at set-up
    static constexpr std::uint32_t USE_MAP_VALUE = 0x4; // the value comes from the texture map

    // One setting.
    class NSBSGEntry {
    public:
        // NSBSGEntry
        //   Flags 0, state and value 0xFFFFFFFF, no attribute name.
        NSBSGEntry() = default;

        std::uint32_t GetFlags() const { return m_uiFlags; }
        std::uint32_t GetState() const { return m_uiState; }
        std::uint32_t GetValue() const { return m_uiValue; }
        bool IsSaved() const { return (m_uiFlags & SAVE) != 0; }
        bool IsSkipped() const { return (m_uiFlags & SKIP) != 0; }
        bool UsesMapValue() const { return (m_uiFlags & USE_MAP_VALUE) != 0; }

        // GetAttribute
        //   The attribute name stored with the entry, or null.
        const char* GetAttribute() const { return m_spAttribute.get(); }

        // SaveBinary / LoadBinary
        //   The entry's part of the record.
        bool SaveBinary(NiBinaryStream& kStream) const;
        bool LoadBinary(NiBinaryStream& kStream);

    private:
        friend class NSBStateGroup;

        std::uint32_t m_uiFlags = 0;
        std::uint32_t m_uiState = 0xFFFFFFFF;
        std::uint32_t m_uiValue = 0xFFFFFFFF;
        std::unique_ptr<char[]> m_spAttribute;
    };

    // The smallest record of an entry: three u32 and an empty string.
    static constexpr std::uint32_t MIN_ENTRY_BYTES = 16;

    NSBStateGroup() = default;
    NSBStateGroup(const NSBStateGroup&) = delete;
    NSBStateGroup& operator=(const NSBStateGroup&) = delete;

    // SetState
    //   An existing entry for the state gets the new value, the save bit and a cleared skip
    //   bit, keeping its use-map-value bit and attribute name; both overwrite warnings are
    //   reported. Otherwise a new entry is appended with the save and use-map-value bits.
    void SetState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave,
                  bool bUseMapValue = false);

    // FindState
    //   The first entry of that state, or null.
    NSBSGEntry* FindState(std::uint32_t uiState) const;

    // GetStateCount
    //   The number of entries.
    std::uint32_t GetStateCount() const { return static_cast<std::uint32_t>(m_kStates.size()); }

    // GetFirstState / GetNextState
    //   Walk the entries in order with the group's cursor; null past the last.
    NSBSGEntry* GetFirstState();
    NSBSGEntry* GetNextState();

    // ClearStateGroup
    //   Deletes every entry.
    void ClearStateGroup();

    // SaveBinary / LoadBinary
    //   The record; loading appends the entries read and fails at the first entry that does
    //   not read (or for a count the bytes left cannot hold).
    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

    // SetupRenderStateGroup
    //   Fills a renderer group with every entry that is not skipped and whose state and value
    //   convert to Direct3D 9, saved as the entry says; false for an empty group.
    bool SetupRenderStateGroup(NiD3DRenderStateGroup& kGroup) const;

    // SetupTextureStageGroup
    //   Sets into a renderer stage's group every entry that is not skipped and whose texture-
    //   stage state and value convert to Direct3D 9, saved as the entry says; false for an
    //   empty group.
    bool SetupTextureStageGroup(NiD3DTextureStageGroup& kGroup) const;

    // SetupSamplerGroup
    //   Sets into a renderer stage's group every sampler entry that is not skipped, at the
    //   sampler slot of its engine state: its value converted to Direct3D 9 (an entry whose
    //   value does not convert is left out), or NSBTextureStage::NO_VALUE with the use-map flag
    //   for an entry that takes the texture map's value; false for an empty group.
    bool SetupSamplerGroup(NiD3DTextureStageGroup& kGroup) const;

private:
    std::vector<std::unique_ptr<NSBSGEntry>> m_kStates;
    std::size_t m_uiCursor = 0;
};
