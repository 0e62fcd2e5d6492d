// The toon outline's per-draw work for 50 outlined characters of 60 bones, each skinned in
// three partitions of 20 bones, on the Direct3D 9 layer's headless device with the sample
// outline programs:
// - the bone step alone: the 60 bone matrices of each character (reported per bone);
// - a whole frame of the shader's steps for the 50 characters: bones, the default passes and
//   the outline pass with its colour and width, and for each pass and partition the
//   transformations and the programs with their constants, the outline's bone copy included
//   (reported per draw, with the allocations a draw makes once every skin has had its first).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine-ext/RdKtCatoonShader.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/ClientPath.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleShaders.h"

namespace {

constexpr std::uint32_t kCharacters = 50;
constexpr std::uint32_t kBones = 60;
constexpr std::uint32_t kBonesPerPartition = 20;
// Integer division: 60 / 20 gives 3 partitions. kBones has to stay a multiple of
// kBonesPerPartition, or the bones left over would belong to no partition.
constexpr std::uint32_t kPartitions = kBones / kBonesPerPartition;

// The pixels come from memory, so no image file is needed; the data has a single level and the
// preferences ask for no mipmaps.
NiRefPtr<NiSourceTexture> Texture() {
    NiPixelDataPtr spPixels = new NiPixelData(16, 16, NiPixelFormat::BGRA32, 1);
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// One character: a root, a chain of 60 bones, a shape skinned over them in three partitions of
// 20 consecutive bones, and the shared toon settings.
struct Character {
    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiTriShape> m_spShape;
    // Kept by the character and not by its skin data; Draw hands them to the shader one at a time.
    std::unique_ptr<NiSkinPartition::Partition[]> m_pkPartitions;
    // The shader's steps take this by address. A Character sits behind a unique_ptr, so the
    // address holds while the scene's vector grows.
    NiDX9GeometryBufferData m_kBuffData;
};

// Builds the bone chain first, then the skin over it, the shape and its one Update, and last the
// partitions. The settings object is the same for each character, so a change to it reaches them
// all.
std::unique_ptr<Character> MakeCharacter(std::uint32_t uiIndex, RdKtToonExtraData* pkSettings) {
    auto spCharacter = std::make_unique<Character>();
    spCharacter->m_spRoot = new NiNode;
    // The roots stand one unit apart in y: character 49 is at (300, 49, 0), about 304 units from
    // the origin and so between the 40 and 800 that the scene's settings use as distances.
    spCharacter->m_spRoot->SetTranslate(NiPoint3(300.0f, static_cast<float>(uiIndex), 0.0f));
    auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(kBones);
    auto spBones = std::make_unique<NiAVObject*[]>(kBones);
    NiNode* pkParent = spCharacter->m_spRoot;
    for (std::uint32_t ui = 0; ui < kBones; ui++) {
        NiNode* pkBone = new NiNode;
        pkBone->SetTranslate(NiPoint3(0.0f, 0.1f, 0.05f * static_cast<float>(ui % 7)));
        // Each bone hangs on the one before it, so the offsets add up: bone 2 lies 0.3 from the
        // root in y and 0 + 0.05 + 0.10 = 0.15 in z.
        pkParent->AttachChild(pkBone);
        pkParent = pkBone;
        // A plain pointer: the bone lives through the reference its parent node holds, back up the
        // chain to m_spRoot.
        spBones[ui] = pkBone;
        spBoneData[ui].m_kSkinToBone.m_kTranslate =
            NiPoint3(0.0f, -0.1f * static_cast<float>(ui), 0);
    }
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData(kBones, std::move(spBoneData), NiTransform());
    NiPoint3* pkVertex =
        new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
    NiPoint3* pkNormal =
        new NiPoint3[4]{NiPoint3(0, 0, 1), NiPoint3(0, 0, 1), NiPoint3(0, 0, 1), NiPoint3(0, 0, 1)};
    // Two texture sets of four vertices each make 8 coordinates, all zero.
    NiPoint2* pkUV = new NiPoint2[8]{};
    // The indices 0, 1, 2 and 0, 2, 3 cut the square into two triangles along the diagonal from
    // vertex 0 to vertex 2. The new arrays pass to the shape data and are not deleted here.
    spCharacter->m_spShape = new NiTriShape(new NiTriShapeData(
        4, pkVertex, pkNormal, nullptr, pkUV, 2, 0, 2, new std::uint16_t[6]{0, 1, 2, 0, 2, 3}));
    spCharacter->m_spShape->SetSkinInstance(
        new NiSkinInstance(spSkinData, spCharacter->m_spRoot, std::move(spBones)));
    spCharacter->m_spShape->AddExtraData("KTSEV2", pkSettings);
    spCharacter->m_spRoot->AttachChild(spCharacter->m_spShape);
    // Has to follow the attaching of bones and shape: it works out the world transforms and
    // bounds, which BoneStep and Draw read without another update.
    spCharacter->m_spRoot->Update(0.0f);

    spCharacter->m_pkPartitions = std::make_unique<NiSkinPartition::Partition[]>(kPartitions);
    for (std::uint32_t uiPart = 0; uiPart < kPartitions; uiPart++) {
        NiSkinPartition::Partition& kPart = spCharacter->m_pkPartitions[uiPart];
        kPart.m_usBones = static_cast<std::uint16_t>(kBonesPerPartition);
        kPart.m_usBonesPerVertex = 4;
        kPart.m_pusBones = std::make_unique<std::uint16_t[]>(kBonesPerPartition);
        for (std::uint32_t ui = 0; ui < kBonesPerPartition; ui++) {
            // Maps a partition's own bone number to the skeleton's: partition 1 lists bones 20 to
            // 39, so its bone 5 is bone 25 of the skin.
            kPart.m_pusBones[ui] = static_cast<std::uint16_t>(uiPart * kBonesPerPartition + ui);
        }
    }
    return spCharacter;
}

// The renderer, the registration with its animated toon shader, the settings with their
// camera, and the characters.
class BenchScene {
public:
    // Any step that fails returns early and leaves m_bReady false. The sample programs are written
    // and the client folder is set before the registration is initialized, because its shader
    // directory is a relative one.
    BenchScene() {
        NiCoreLibraryStartup();
        NiDX9RendererInit();
        std::string kError;
        if (!m_kFolder.IsValid() || !WriteSampleShaders(m_kFolder.Path(), kError) ||
            !SetClientFolder(m_kFolder.Path().c_str())) {
            return;
        }
        // Only the address is used, in place of a window handle; being static, the variable
        // outlives the constructor.
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(800, 600, 0, &s_iWindow, &s_iWindow, 0,
                                             NiDX9Renderer::DEVDESC_PURE, 0, 0, 0, 0, 0, 1, 0);
        if (!m_spRenderer) {
            return;
        }
        m_spRegister = new RdKtToonRegister_v2;
        m_spRegister->m_kShaderDir = "shader\\";
        if (!m_spRegister->Initialize(m_spRenderer, 20)) {
            return;
        }
        // Null when the registered shader is of another class, which ends the setup. The pointer
        // is borrowed from the registration, so it must not be used once m_spRegister is released.
        m_pkShader =
            NiDynamicCast<RdKtCatoonShader>(static_cast<NiShader*>(m_spRegister->m_spAniShader));
        if (!m_pkShader || !m_pkShader->Initialize(m_spRenderer)) {
            return;
        }
        // Updated once here, before the settings refer to it; the frames never move it.
        m_spCamera = new NiCamera;
        m_spCamera->Update(0.0f);
        m_spSettings = new RdKtToonExtraData;
        m_spSettings->m_fRevisionNear = 40.0f;
        m_spSettings->m_fRevisionFar = 800.0f;
        m_spSettings->m_bLineSizeRevision = true;
        m_spSettings->m_bSelfTexture = true;
        m_spSettings->m_kLineColor = NiColorRGBA(0.0f, 0.0f, 0.0f, 0.8f);
        m_spSettings->m_fLineSize = 0.00175f;
        m_spSettings->m_fLineEnableLength = 800.0f;
        m_spSettings->m_pCamera = m_spCamera;
        m_spRegister->SetToonData(m_spSettings);

        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseMap(new NiTexturingProperty::Map(Texture(), 0));
        m_spState = new NiPropertyState;
        m_spState->SetProperty(pkTexturing);
        for (std::uint32_t ui = 0; ui < kCharacters; ui++) {
            m_kCharacters.push_back(MakeCharacter(ui, m_spSettings));
            // Run once for each shape, ahead of its first draw. One failure leaves the whole scene
            // unready, even with earlier characters already in the vector.
            if (!m_pkShader->SetupGeometry(m_kCharacters.back()->m_spShape)) {
                return;
            }
        }
        m_bReady = true;
    }

    // Releases users before what they use: characters before the settings they share, settings
    // before their camera, the registration before the renderer. Members would otherwise be
    // released only after this body, and so after the client folder is reset. m_kFolder, the first
    // member, is destroyed last.
    ~BenchScene() {
        m_kCharacters.clear();
        m_spState = nullptr;
        m_spSettings = nullptr;
        m_spCamera = nullptr;
        m_spRegister = nullptr;
        m_spRenderer = nullptr;
        SetClientFolder(nullptr);
    }

    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    // BoneStep
    //   The bone matrices of every character, as each draw's PreProcessPipeline makes them.
    void BoneStep() {
        for (const std::unique_ptr<Character>& spCharacter : m_kCharacters) {
            NiTriShape* pkShape = spCharacter->m_spShape;
            m_pkShader->ComputeBoneMatrices(pkShape->GetSkinInstance(),
                                            pkShape->GetWorldTransform());
        }
        // Marks the matrices as used after the last character, so that the work counts as having a
        // result.
        benchmark::DoNotOptimize(m_pkShader->GetBoneMatrices().data());
    }

    // Frame
    //   Every character's draw through the shader's steps; false when one failed.
    bool Frame() {
        for (const std::unique_ptr<Character>& spCharacter : m_kCharacters) {
            // The first failure ends the frame and leaves the remaining characters undrawn, so a
            // frame that returned false is no valid sample.
            if (!Draw(*spCharacter)) {
                return false;
            }
        }
        return true;
    }

    // Set only at the end of the constructor. Check it before BoneStep or Frame, which use
    // m_pkShader without a null test.
    bool m_bReady = false;

private:
    // Runs one character through the shader in the order preprocess, update, passes, postprocess.
    // The result tells whether the outline pass was among the passes; with no pass at all it is
    // false.
    bool Draw(Character& kCharacter) {
        NiTriShape* pkShape = kCharacter.m_spShape;
        NiSkinInstance* pkSkin = pkShape->GetSkinInstance();
        const NiTransform& kWorld = pkShape->GetWorldTransform();
        const NiBound& kBound = pkShape->GetWorldBound();
        m_pkShader->PreProcessPipeline(pkShape, pkSkin, &kCharacter.m_kBuffData, m_spState, nullptr,
                                       kWorld, kBound);
        m_pkShader->UpdatePipeline(pkShape, pkSkin, &kCharacter.m_kBuffData, m_spState, nullptr,
                                   kWorld, kBound);
        // FirstPass and NextPass return how many passes are left, and zero ends the loop.
        std::uint32_t uiLeft = m_pkShader->FirstPass();
        bool bOutline = false;
        while (uiLeft > 0) {
            // Must be read before NextPass moves the current pass on. Once true it stays true, so
            // the outline may come at any place among the passes.
            bOutline |= m_pkShader->GetCurrentPass() == m_pkShader->GetOutlinePass();
            for (std::uint32_t ui = 0; ui < kPartitions; ui++) {
                NiSkinPartition::Partition* pkPartition = &kCharacter.m_pkPartitions[ui];
                // Repeated for each partition within each pass, as each partition has its own 20
                // bones: two passes over three partitions would make six rounds of both calls.
                m_pkShader->SetupTransformations(pkShape, pkSkin, pkPartition,
                                                 &kCharacter.m_kBuffData, m_spState, nullptr,
                                                 kWorld, kBound);
                m_pkShader->SetupShaderPrograms(pkShape, pkSkin, pkPartition,
                                                &kCharacter.m_kBuffData, m_spState, nullptr, kWorld,
                                                kBound);
            }
            uiLeft = m_pkShader->NextPass();
        }
        m_pkShader->PostProcessPipeline(pkShape, pkSkin, &kCharacter.m_kBuffData, m_spState,
                                        nullptr, kWorld, kBound);
        return bOutline;
    }

    TempFolder m_kFolder;
    NiRefPtr<NiDX9Renderer> m_spRenderer;
    RdKtToonRegister_v2Ptr m_spRegister;
    RdKtCatoonShader* m_pkShader = nullptr;
    NiRefPtr<NiCamera> m_spCamera;
    RdKtToonExtraDataPtr m_spSettings;
    NiRefPtr<NiPropertyState> m_spState;
    std::vector<std::unique_ptr<Character>> m_kCharacters;
};

// The bone step of a frame of 50 characters; "time_per_bone" is the time per bone (seconds).
void BM_ToonBoneStep(benchmark::State& kState) {
    // The library may call this function several times to find an iteration count; each call
    // builds a new scene, outside the timed loop.
    BenchScene kScene;
    if (!kScene.m_bReady) {
        kState.SkipWithError("the renderer, the toon shader or the characters could not be made");
        return;
    }
    // An untimed first step keeps one-time work out of the measurement.
    kScene.BoneStep();
    for (auto _ : kState) {
        kScene.BoneStep();
    }
    // The rate counts 50 * 60 = 3000 bones per iteration and is then inverted: a step of 60
    // microseconds gives 2e-8 seconds per bone.
    kState.counters["time_per_bone"] = benchmark::Counter(
        static_cast<double>(kCharacters * kBones),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ToonBoneStep)->Unit(benchmark::kMicrosecond);

// A frame of 50 outlined characters through the shader's steps; "allocs_per_draw" counts the
// heap allocations of a draw once every skin has had its first draw.
void BM_ToonOutlineFrame(benchmark::State& kState) {
    BenchScene kScene;
    if (!kScene.m_bReady) {
        kState.SkipWithError("the renderer, the toon shader or the characters could not be made");
        return;
    }
    // Gives each skin its first draw before counting starts, and checks that the outline is really
    // drawn.
    if (!kScene.Frame()) {
        kState.SkipWithError("a character drew without its outline");
        return;
    }
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        if (!kScene.Frame()) {
            kState.SkipWithError("a character drew without its outline");
            return;
        }
    }
    // Read before the counters are filled, since adding a counter allocates too.
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    // Ten iterations are 500 draws, so 1000 allocations would show as 2.
    kState.counters["allocs_per_draw"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations() * kCharacters);
    // A draw here is one character with all its passes and partitions, not a single partition.
    kState.counters["time_per_draw"] = benchmark::Counter(
        static_cast<double>(kCharacters),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ToonOutlineFrame)->Unit(benchmark::kMicrosecond);

} // namespace
