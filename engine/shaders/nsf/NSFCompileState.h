#pragma once

// The text shader compiler's state while a file is parsed: the objects the constructs read so
// far are filling (shader, tables, packing definition, implementation, pass, stage, maps,
// groups, user data), the state entry being built, and the value lists that collect the
// floats of a construct. One instance serves every file; the constructs' actions
// (NSFActions.h) share it.

#include <cstdint>
#include <string>

class NSBAttributeTable;
class NSBConstantMap;
class NSBImplementation;
class NSBPackingDef;
class NSBPass;
class NSBRequirements;
class NSBShader;
class NSBStateGroup;
class NSBTextureStage;
class NSBUserDefinedDataBlock;
class NSBUserDefinedDataSet;
class NSFShaderHolder;

// A list of float values: 64 slots, of which at most 63 are used; a value that would be the
// 64th is dropped.
class NSFValueList {
public:
    static constexpr std::uint32_t SLOTS = 64;

    // Empty
    //   No values (the slots are zeroed).
    void Empty();

    // Add
    //   Appends the value while the count plus one is below SLOTS; drops it otherwise.
    void Add(float fValue);

    // Last
    //   The last uiCount values in the order added; the slots from the start when fewer are
    //   held (always SLOTS floats of storage, so a read of uiCount floats stays inside).
    const float* Last(std::uint32_t uiCount) const;

    // RemoveLast
    //   Drops the last uiCount values (all when fewer are held).
    void RemoveLast(std::uint32_t uiCount);

    // Data / GetCount
    const float* Data() const { return m_afValues; }
    std::uint32_t GetCount() const { return m_uiCount; }

private:
    float m_afValues[SLOTS] = {};
    std::uint32_t m_uiCount = 0;
};

// The state entry being built (render, stage or sampler state).
struct NSFPendingState {
    std::uint32_t m_uiState = 0;
    std::uint32_t m_uiValue = 0;
    bool m_bValid = false;
    bool m_bUseMapValue = false;
};

struct NSFCompileState {
    // The file being compiled: its name, and whether there is one.
    std::string m_kFileName;
    bool m_bHasFile = false;

    NSFShaderHolder* m_pkHolder = nullptr;
    NSBShader* m_pkShader = nullptr;

    // Cleared at the start of every shader: from here ...
    NSBAttributeTable* m_pkAttribTable = nullptr;
    bool m_bGlobalAttributes = false;
    NSBShader* m_pkObjectTable = nullptr; // the shader whose objects are being listed
    std::uint32_t m_uiStream = 0;
    NSBPackingDef* m_pkPackingDef = nullptr;
    bool m_bFixedFunction = false;
    NSBRequirements* m_pkRequirements = nullptr;
    std::uint32_t m_uiImplementationCount = 0;
    NSBImplementation* m_pkImplementation = nullptr;
    NSBStateGroup* m_pkRenderStateGroup = nullptr;
    NSBConstantMap* m_pkConstantMap = nullptr;
    std::uint32_t m_uiPassCount = 0;
    NSBPass* m_pkPass = nullptr;
    NSBTextureStage* m_pkStage = nullptr;
    // ... to here.

    NSFPendingState m_kPending;
    NSBUserDefinedDataSet* m_pkDataSet = nullptr;
    NSBUserDefinedDataBlock* m_pkDataBlock = nullptr;
    bool m_bPlatformBlock = false;
    std::uint32_t m_uiPlatformFlags = 0;
    bool m_bPixelConstantMap = false;

    NSFValueList m_kFloats;
    NSFValueList m_kLowBounds;
    NSFValueList m_kHighBounds;
    bool m_bRanged = false;

    // StartFile
    //   Every field but the file's name as at the start: nothing of a file that failed
    //   half-way (an open platform block, a pending sampler value) reaches the next.
    void StartFile();

    // ClearForShader
    //   The fields a new shader starts without.
    void ClearForShader();

    // EmptyValueLists
    //   The float list and both bound lists.
    void EmptyValueLists();

    // Get
    //   The compiler's one state.
    static NSFCompileState& Get();
};

// NSFFileName
//   The name of the file being compiled, for the reports.
const char* NSFFileName();

// NSFLine
//   The scanner's current line.
int NSFLine();

// NSFAddShaderHolder
//   A new holder appended to the compiler's shader list.
NSFShaderHolder* NSFAddShaderHolder();
