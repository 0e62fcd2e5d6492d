/*
 * Builds what the effect tests run on: small scene graphs with text keys or a timed controller,
 * and table files written as raw rows into a temporary folder and read back through the client's
 * holders. Each row starts as a zeroed buffer of fixed size, and the fields are stored at the byte
 * offsets the tables use. The fixture brings up the engine, the client folders and the effect
 * manager in that order, and takes them down after the test. Tables, options, the frame clock and
 * the framework manager are shared by the whole process, so teardown has to put each one back.
 */
#include "client/world/effects/tests/EffectTestSupport.h"

#include <cstring>
#include <filesystem>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/tests/TestFrameWorks.h"
#include "client/world/World.h"
#include "client/world/effects/EffectManager.h"
#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "tools/tablewriter/TableWriter.h"

namespace efftest {

namespace {

using Row = std::vector<std::uint8_t>;

// Copies the characters without a terminator; the zero-filled row supplies one after the text. The
// caller must keep uiOffset plus the text length within the row.
void PutText(Row& kRow, std::size_t uiOffset, const std::string& kText) {
    std::memcpy(kRow.data() + uiOffset, kText.data(), kText.size());
}

// WriteAndLoad
//   The rows as Holder's table in the folder, loaded; false when either fails.
template <typename Holder>
bool WriteAndLoad(const TempFolder& kFolder, const std::vector<Row>& kRows) {
    // The file name and version come from the holder type, so one template serves all four tables.
    // Loading is not tried when the write fails.
    const std::string kPath = kFolder.PathOf(Holder::kFileName);
    return WriteTableRows(kPath, Holder::kVersion, kRows) && Holder::Load(kPath.c_str());
}

} // namespace

NiNodePtr KeyNode(const char* pcName, const std::vector<std::vector<Key>>& kKeyLists) {
    NiNodePtr spNode = new NiNode;
    spNode->SetName(pcName);
    // Each list becomes its own extra data on the node, so two lists with the same times stay
    // separate. An empty outer list gives a named node without keys.
    for (const std::vector<Key>& kKeys : kKeyLists) {
        std::vector<NiTextKey> kArray;
        for (const Key& kKey : kKeys) {
            kArray.emplace_back(kKey.first, kKey.second.c_str());
        }
        NiTextKeyExtraData* pkData = new NiTextKeyExtraData;
        pkData->SetKeys(kArray.data(), static_cast<std::uint32_t>(kArray.size()));
        spNode->AddExtraData(pkData);
    }
    return spNode;
}

NiNodePtr SpanNode(float fBegin, float fEnd, NiTimeController** ppkController) {
    NiNodePtr spNode = new NiNode;
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    spNode->AttachPropertyRef(pkMaterial);
    NiAlphaController* pkController = new NiAlphaController;
    pkController->SetLoKeyTime(fBegin);
    pkController->SetHiKeyTime(fEnd);
    // The controller reaches the node through the material it targets. The pointer handed out
    // below is a plain one and holds no reference.
    pkController->SetTarget(pkMaterial);
    if (ppkController) {
        *ppkController = pkController;
    }
    return spNode;
}

NiNodePtr Model(const std::vector<NiAVObject*>& kChildren) {
    NiNodePtr spModel = new NiNode;
    spModel->SetName("Model");
    for (NiAVObject* pkChild : kChildren) {
        spModel->AttachChild(pkChild);
    }
    return spModel;
}

bool LoadSoundRows(const TempFolder& kFolder, const std::vector<SoundRow>& kRows) {
    std::vector<Row> kBytes;
    for (const SoundRow& kRow : kRows) {
        Row kData(100, 0);
        LittleEndian::StoreU32(kData.data(), kRow.m_uiKey);
        // The name begins at 55 in a row of 100 bytes, so at most 45 bytes fit before the row
        // ends.
        PutText(kData, 55, kRow.m_kSound);
        kBytes.push_back(kData);
    }
    return WriteAndLoad<ActionEffectInfoHolder>(kFolder, kBytes);
}

bool LoadViewRows(const TempFolder& kFolder, const std::vector<ViewRow>& kRows) {
    std::vector<Row> kBytes;
    for (const ViewRow& kRow : kRows) {
        // The fields fill the row exactly: 2 bytes of id and four 4-byte values make 18. The extra
        // value is stored last, although the struct declares it second.
        Row kData(18, 0);
        LittleEndian::StoreU16(kData.data(), kRow.m_usId);
        LittleEndian::StoreU32(kData.data() + 2, kRow.m_uiAmplitude);
        LittleEndian::StoreU32(kData.data() + 6, kRow.m_uiPeriod);
        LittleEndian::StoreU32(kData.data() + 10, kRow.m_uiDecay);
        LittleEndian::StoreU32(kData.data() + 14, kRow.m_uiExtra);
        kBytes.push_back(kData);
    }
    return WriteAndLoad<EffectViewInfoHolder>(kFolder, kBytes);
}

bool LoadStateRows(const TempFolder& kFolder, const std::vector<StateRow>& kStates,
                   const std::vector<SubStateRow>& kSubStates) {
    std::vector<Row> kStateBytes;
    for (const StateRow& kState : kStates) {
        Row kData(260, 0);
        LittleEndian::StoreU16(kData.data(), kState.m_usId);
        LittleEndian::StoreU32(kData.data() + 34, kState.m_uiKey);
        PutText(kData, 212, kState.m_kSubState);
        kStateBytes.push_back(kData);
    }
    std::vector<Row> kSubBytes;
    for (const SubStateRow& kSub : kSubStates) {
        Row kData(79, 0);
        // The id is the row's index, taken before the row is added: the first sub-state gets 0,
        // the second 1.
        LittleEndian::StoreU16(kData.data(), static_cast<std::uint16_t>(kSubBytes.size()));
        // There are 32 bytes between the name at 2 and the value at 34. The value is stored
        // afterwards and would overwrite the tail of a longer name.
        PutText(kData, 2, kSub.m_kName);
        LittleEndian::StoreU32(kData.data() + 34, kSub.m_uiValue);
        LittleEndian::StoreU32(kData.data() + 43, kSub.m_uiDuration);
        LittleEndian::StoreU32(kData.data() + 51, kSub.m_uiFactor);
        kSubBytes.push_back(kData);
    }
    // The sub-state table is neither written nor loaded when the state table fails.
    return WriteAndLoad<AbStateTableHolder>(kFolder, kStateBytes) &&
           WriteAndLoad<SubAbStateHolder>(kFolder, kSubBytes);
}

// Called after each test, whichever tables that test loaded, so the next one starts without rows
// from this one.
void ReleaseTables() {
    ActionEffectInfoHolder::ReleaseInstance();
    EffectViewInfoHolder::ReleaseInstance();
    AbStateTableHolder::ReleaseInstance();
    SubAbStateHolder::ReleaseInstance();
}

GameFrameWorkScope::GameFrameWorkScope() : m_pkFrameWork(new testframeworks::GameFrameWork) {
    g_uiGameFrameWorkId = KtFrameWorkManager::GetInstance().RegisterFrameWork(m_pkFrameWork);
    // Drops whatever was logged up to here, so the log starts empty for the scope's user.
    testframeworks::Log().clear();
}

GameFrameWorkScope::~GameFrameWorkScope() {
    // Shuts down the manager as a whole, not just this framework. The id goes back to 0 so that
    // later code does not look up a framework that is gone.
    KtFrameWorkManager::GetInstance().Shutdown();
    g_uiGameFrameWorkId = 0;
    testframeworks::Log().clear();
}

std::vector<std::string> GameFrameWorkScope::Delivered() {
    // Clearing first limits the result to the lines of this one dispatch. A second call with
    // nothing queued therefore returns an empty list, which the tests use to show that a key did
    // not fire again.
    testframeworks::Log().clear();
    m_pkFrameWork->DispatchMessages();
    return testframeworks::Log();
}

void EffectTest::SetUp() {
    // The core's scene-file classes are registered by the engine's start-up.
    m_bStartedEngine = !NiIsCoreLibraryStarted();
    // The flag remembers who started the library, so TearDown shuts down only what this fixture
    // started.
    if (m_bStartedEngine) {
        NiCoreLibraryStartup();
    }
    // The models' controllers and text keys are animation classes.
    m_bStartedAnimation = !NiAnimationLibrary::IsInitialized();
    if (m_bStartedAnimation) {
        NiAnimationLibrary::Init();
    }
    ASSERT_TRUE(m_kFolder.IsValid());
    std::filesystem::create_directories(m_kFolder.PathOf("ResEffect"));
    std::filesystem::create_directories(m_kFolder.PathOf("ResSound"));
    // The client's folders follow from the path of the executable, so a path inside the temporary
    // folder moves them there. No file of that name is created here.
    InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
    ASSERT_TRUE(EffectManager::Init());
    OptionBlock& kOptions = GetGraphicOptionBlock();
    // The options are saved before they are forced on, because TearDown writes these two members
    // back.
    m_ucCameraShake = kOptions.m_ucCameraShake;
    m_ucCharacterAura = kOptions.m_ucCharacterAura;
    kOptions.m_ucCameraShake = 1;
    kOptions.m_ucCharacterAura = 1;
    World::GetInstance().GetCamOscillator().Reset();
    PublishFrameTime(0.0f);
    // Clones lose their names unless the code that clones asks for them.
    m_uiCloneNaming = NiObjectNET::ms_uiCloneNaming;
    NiObjectNET::ms_uiCloneNaming = 0;
}

// Undoes SetUp with the engine libraries last, because the effects, characters and tables released
// before them may still hold engine objects.
void EffectTest::TearDown() {
    // Effects go before the characters, since an effect is made with a plain pointer to its owner.
    EffectManager::Clear();
    NiObjectNET::ms_uiCloneNaming = m_uiCloneNaming;
    EffectManager::SetEffectsEnabled(true);
    CharManager::GetInstance().RemoveEverything();
    // Keeps the global from pointing at a removed character when the next test begins.
    g_PKMAINCHAR = nullptr;
    ReleaseTables();
    World::GetInstance().GetCamOscillator().Reset();
    OptionBlock& kOptions = GetGraphicOptionBlock();
    kOptions.m_ucCameraShake = m_ucCameraShake;
    kOptions.m_ucCharacterAura = m_ucCharacterAura;
    PublishFrameTime(0.0f);
    InitClientDirectories();
    // Animation is shut down before the core, the reverse of the order in SetUp.
    if (m_bStartedAnimation) {
        NiAnimationLibrary::Shutdown();
    }
    if (m_bStartedEngine) {
        NiCoreLibraryShutdown();
    }
}

bool EffectTest::WriteModel(const char* pcName, NiNode* pkRoot) {
    NiObjectStream kStream;
    kStream.InsertObject(pkRoot);
    // pcName is given without folder or extension. The folder exists because SetUp created it.
    const std::string kPath = m_kFolder.PathOf(std::string("ResEffect/") + pcName + ".nif");
    return kStream.Save(kPath.c_str());
}

} // namespace efftest
