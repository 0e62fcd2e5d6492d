#pragma once

// One binary shader as the text shader compiler builds it and an .NSB file holds it: its name
// and description, the global and the ordinary attribute tables, its vertex packing
// definitions, its implementations (alternative ways of drawing it on different hardware),
// optional user-defined data, and the ranges of hardware requirements its implementations
// demand. It writes and reads the file, describes itself to the shader library, and makes the
// render-time shader (NiBinaryShader) of the implementation that suits the device.
//
// File: the bytes 'n' 's' 'b' 0; the version, least significant byte first (0x00010010
// written); in files of version 0x00010010 one byte-order byte (1 unswapped, any other value
// swapped); name and description (strings); from version 0x00010006 a has-user-data word and
// the set; the global attribute table, the attribute table; the packing-definition count and
// the definitions; the implementation count and the implementations. The object table of the
// compiler is never stored.

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/shader/NiShaderInfo.h"
#include "engine/shaders/nsb/NSBAttributeTable.h"
#include "engine/shaders/nsb/NSBImplementation.h"
#include "engine/shaders/nsb/NSBPackingDef.h"
#include "engine/shaders/nsb/NSBUserDefinedDataSet.h"

class NiBinaryShader;
class NiBinaryStream;
class NiDX9Renderer;

class NSBShader : public NiRefObject {
public:
    // The file head.
    static constexpr std::uint32_t VERSION_BYTE_ORDER = 0x00010010;
    static constexpr std::uint32_t VERSION_USER_DATA = 0x00010006;
    // The buffer of the files SaveToFile and LoadFromFile open.
    static constexpr std::uint32_t FILE_BUFFER_SIZE = 32768;
    // The buckets of the packing-definition map.
    static constexpr std::uint32_t PACKING_DEF_BUCKETS = 37;
    // The implementation number that asks for any implementation.
    static constexpr std::uint32_t ANY_IMPLEMENTATION = 0xFFFFFFFF;

    // The device's capabilities as the implementation choice compares them.
    struct HardwareCaps {
        std::uint32_t m_uiMaxPSVersion = 0;
        std::uint32_t m_uiMinPSVersion = 0;
        std::uint32_t m_uiCurrPSVersion = 0;
        std::uint32_t m_uiMaxVSVersion = 0;
        std::uint32_t m_uiMinVSVersion = 0;
        std::uint32_t m_uiCurrVSVersion = 0;
        std::uint32_t m_uiMaxUserVersion = 0;
        std::uint32_t m_uiMinUserVersion = 0;
        std::uint32_t m_uiCurrUserVersion = 0;
        std::uint32_t m_uiPlatformFlags = 0;
        bool m_bSWVertexProcessing = false;
    };

    // One named object of the compiler's object table.
    struct ObjectEntry {
        std::string m_kName;
        std::uint32_t m_uiType = 0;
        std::uint32_t m_uiIndex = 0;
    };

    // The creation hook: a new binary shader for a user class name, or null.
    using CreateNiBinaryShaderFunction = NiBinaryShader* (*)(const char* pcClassName);

    // NSBShader
    //   An empty, unnamed shader with empty requirement ranges.
    NSBShader();

    // ~NSBShader
    //   Traces "Killing NSBShader %s\n" and lets everything it owns go.
    ~NSBShader() override;

    NSBShader(const NSBShader&) = delete;
    NSBShader& operator=(const NSBShader&) = delete;

    // GetName / SetName / GetDescription / SetDescription
    //   Owned copies; null or empty clears.
    const char* GetName() const { return m_spName.get(); }
    void SetName(const char* pcName);
    const char* GetDescription() const { return m_spDescription.get(); }
    void SetDescription(const char* pcDescription);

    // The requirement ranges (minimums start at 0xFFFFFFFF, maximums and flags at 0).
    std::uint32_t GetMinPixelShaderVersion() const { return m_uiMinPSVersion; }
    std::uint32_t GetMaxPixelShaderVersion() const { return m_uiMaxPSVersion; }
    std::uint32_t GetMinVertexShaderVersion() const { return m_uiMinVSVersion; }
    std::uint32_t GetMaxVertexShaderVersion() const { return m_uiMaxVSVersion; }
    std::uint32_t GetMinUserVersion() const { return m_uiMinUserVersion; }
    std::uint32_t GetMaxUserVersion() const { return m_uiMaxUserVersion; }
    std::uint32_t GetPlatformFlags() const { return m_uiPlatformFlags; }

    // AddPixelShaderVersion / AddVertexShaderVersion / AddUserVersion / AddPlatformFlags
    //   Widen the range to take the version in (OR the flags).
    void AddPixelShaderVersion(std::uint32_t uiVersion);
    void AddVertexShaderVersion(std::uint32_t uiVersion);
    void AddUserVersion(std::uint32_t uiVersion);
    void AddPlatformFlags(std::uint32_t uiFlags) { m_uiPlatformFlags |= uiFlags; }

    // GetUserDefinedDataSet / SetUserDefinedDataSet
    //   Shared; null for none.
    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserDefinedDataSet; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* pkSet) { m_spUserDefinedDataSet = pkSet; }

    // GetGlobalAttributeTable / GetAttributeTable
    NSBAttributeTable* GetGlobalAttributeTable() { return &m_kGlobalAttribTable; }
    NSBAttributeTable* GetAttributeTable() { return &m_kAttribTable; }

    // AddObject
    //   Appends (name, kind, index); false for a name the table holds (case ignored).
    bool AddObject(const char* pcName, std::uint32_t uiType, std::uint32_t uiIndex);

    // FindObject
    //   The entry of that name (case ignored), or null.
    const ObjectEntry* FindObject(const char* pcName) const;

    // GetObjectCount
    std::uint32_t GetObjectCount() const { return static_cast<std::uint32_t>(m_kObjects.size()); }

    // GetPackingDef
    //   The definition of exactly that name; with bCreate a missing one is made with that name
    //   and entered at the front of its bucket. Null otherwise.
    NSBPackingDef* GetPackingDef(const char* pcName, bool bCreate);

    // GetPackingDefCount
    std::uint32_t GetPackingDefCount() const { return m_uiPackingDefCount; }

    // GetImplementation
    //   The implementation of exactly that name (in index order); with bCreate a missing one
    //   is made with that name and index and stored at that index. Null otherwise.
    NSBImplementation* GetImplementation(const char* pcName, bool bCreate, std::uint32_t uiIndex);

    // GetImplementationByIndex
    //   The implementation in slot uiIndex, or null.
    NSBImplementation* GetImplementationByIndex(std::uint32_t uiIndex) const;

    // GetImplementationCount / GetNonEmptyImplementationCount
    //   The used size of the implementation array and its filled slots.
    std::uint32_t GetImplementationCount() const {
        return static_cast<std::uint32_t>(m_kImplementations.size());
    }
    std::uint32_t GetNonEmptyImplementationCount() const;

    // GetShaderDesc
    //   The shader's description for the library, built on first request and kept.
    NiShaderInfo* GetShaderDesc();

    // SaveBinary / LoadBinary
    //   The file. Saving writes the newest form, unswapped or (bSwap) swapped; it fails when a
    //   block fails or the definitions or implementations written differ from their counts.
    //   Loading publishes the file's version to the block readers and fails for a wrong
    //   magic, a version above 0x00010010 or a failing block; the implementations read go to
    //   slots 0, 1, 2, ... and widen the requirement ranges. It is meant for an empty shader.
    bool SaveBinary(NiBinaryStream& kStream, bool bSwap);
    bool LoadBinary(NiBinaryStream& kStream);

    // SaveToFile / LoadFromFile
    //   The same through the engine's file layer (32768-byte buffer); false when the file
    //   cannot be opened.
    bool SaveToFile(const char* pcFileName, bool bSwap);
    bool LoadFromFile(const char* pcFileName);

    // GetHardwareCaps
    //   The renderer's capabilities, each current value lowered to its maximum.
    static HardwareCaps GetHardwareCaps(NiDX9Renderer* pkRenderer);

    // IsImplementationValid
    //   0 unusable, 1 usable, 2 usable with the exact current versions; sets the
    //   implementation's software vertex processing when it needs the software path.
    static std::uint32_t IsImplementationValid(NSBImplementation* pkImplementation,
                                               const HardwareCaps& kCaps);

    // ChooseImplementation
    //   The first usable implementation in index order that also fits the current versions;
    //   null, after the error report, when none does.
    NSBImplementation* ChooseImplementation(NiDX9Renderer* pkRenderer);
    NSBImplementation* ChooseImplementation(const HardwareCaps& kCaps);

    // GetD3DShader
    //   A new binary shader of implementation uiImplementation (ANY_IMPLEMENTATION, an
    //   invalid, empty or out-of-range number choose one) with the shader's data, passes and
    //   vertex declaration, held by nobody yet (the caller's holder keeps it); null when nothing
    //   fits or the set-up fails.
    NiBinaryShader* GetD3DShader(NiDX9Renderer* pkRenderer, std::uint32_t uiImplementation);

    // RegisterGlobalTextureStageVariables / ReleaseGlobalTextureStageVariables
    //   The global constants of the implementation's stages that take their texture transform
    //   from a global attribute; true when every one was found in the global attribute table.
    bool RegisterGlobalTextureStageVariables(NiDX9Renderer* pkRenderer,
                                             NSBImplementation* pkImplementation);
    bool ReleaseGlobalTextureStageVariables(NiDX9Renderer* pkRenderer,
                                            NSBImplementation* pkImplementation);

    // DefaultCreateNiBinaryShader
    //   The creation hook's function: null; traces the call for a non-empty class name.
    static NiBinaryShader* DefaultCreateNiBinaryShader(const char* pcClassName);

    // The walk of the packing-definition map in its order: bucket 0 to 36, front to back.
    template <class Function>
    void ForEachPackingDef(Function&& fnVisit) const {
        for (const PackingDefBucket& kBucket : m_akPackingDefs) {
            for (const auto& kPair : kBucket) {
                fnVisit(kPair.first.c_str(), kPair.second.get());
            }
        }
    }

    // PackingDefBucketOf
    //   The bucket of a name: h = h * 33 + c over its characters (taken as signed), mod 37.
    static std::uint32_t PackingDefBucketOf(const char* pcName);

private:
    // The smallest packing definition record: an empty name, the fixed-function word and the
    // entry count.
    static constexpr std::uint32_t PACKING_DEF_MIN_BYTES = 12;

    // SaveHead / LoadHead
    //   The magic, the version and the byte-order byte; loading publishes the version and
    //   sets the stream's swapping.
    static bool SaveHead(NiBinaryStream& kStream, bool bSwap);
    static bool LoadHead(NiBinaryStream& kStream);

    // SaveUserData / LoadUserData
    //   The has-user-data word and the set.
    bool SaveUserData(NiBinaryStream& kStream) const;
    bool LoadUserData(NiBinaryStream& kStream);

    // SavePackingDefs / LoadPackingDefs / SaveImplementations / LoadImplementations
    //   A count and the records.
    bool SavePackingDefs(NiBinaryStream& kStream) const;
    bool LoadPackingDefs(NiBinaryStream& kStream);
    bool SaveImplementations(NiBinaryStream& kStream) const;
    bool LoadImplementations(NiBinaryStream& kStream);

    // SetPackingDef
    //   Enters the definition under its own name (none: the empty name), replacing one held
    //   under that name.
    void SetPackingDef(std::unique_ptr<NSBPackingDef> spDef);

    // AddImplementationDescs
    //   The implementation count and one requirement description per non-empty slot.
    void AddImplementationDescs(NiShaderInfo& kDesc) const;

    using PackingDefBucket = std::list<std::pair<std::string, std::unique_ptr<NSBPackingDef>>>;

    std::unique_ptr<char[]> m_spName;
    std::unique_ptr<char[]> m_spDescription;
    std::uint32_t m_uiMinPSVersion = 0xFFFFFFFF;
    std::uint32_t m_uiMaxPSVersion = 0;
    std::uint32_t m_uiMinVSVersion = 0xFFFFFFFF;
    std::uint32_t m_uiMaxVSVersion = 0;
    std::uint32_t m_uiMinUserVersion = 0xFFFFFFFF;
    std::uint32_t m_uiMaxUserVersion = 0;
    std::uint32_t m_uiPlatformFlags = 0;
    NSBUserDefinedDataSetPtr m_spUserDefinedDataSet;
    NSBAttributeTable m_kGlobalAttribTable;
    NSBAttributeTable m_kAttribTable;
    std::vector<ObjectEntry> m_kObjects;
    std::array<PackingDefBucket, PACKING_DEF_BUCKETS> m_akPackingDefs;
    std::uint32_t m_uiPackingDefCount = 0;
    std::vector<std::unique_ptr<NSBImplementation>> m_kImplementations;
    NiShaderInfoPtr m_spShaderDesc;

    inline static CreateNiBinaryShaderFunction ms_pfnCreateNiBinaryShader =
        &NSBShader::DefaultCreateNiBinaryShader;
};

using NSBShaderPtr = NiRefPtr<NSBShader>;
