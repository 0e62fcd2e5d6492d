/*
 * Turns command-line words into options, assembles one character from a client folder and fills a
 * report that can be printed as text. Parsing only checks and converts; the work is in
 * RunCharView, which keeps whatever it loads in a CharViewSession so that each way out releases
 * it. The run goes through fixed stages: tables, base actors, renderer and shaders if a picture is
 * wanted, then the look bound to the actor's model, the pose, the report and the drawing. The
 * background colour is shared between drawing and pixel counting, so both must use the same
 * constant.
 */
#include "tools/charview/CharView.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharLook.h"
#include "client/characters/ModelPartCache.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/InitTables.h"
#include "client/services/ShaderStartup.h"
#include "client/services/StartupTableHooks.h"
#include "client/services/StartupTableOwner.h"
#include "client/services/WordFilters.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "tools/headless/HeadlessClientFolder.h"
#include "tools/headless/HeadlessPicture.h"
#include "tools/headless/QuietStartupOwner.h"

namespace {

// The character stands at the origin, z up, facing -y: the camera looks down at its middle
// from in front and above, far enough back for the whole figure with sword and shield.
constexpr float kCameraDistance = 72.0f;
constexpr float kCameraHeight = 58.0f;
// The eye is 29 above this point and 72 in front of it, so the camera looks down by about 22
// degrees.
constexpr float kLookHeight = 29.0f;
const NiColor kBackground(0.55f, 0.6f, 0.7f);

// ParseNumber
//   The whole text as a decimal number no greater than uiMax.
bool ParseNumber(const std::string& kText, std::uint32_t uiMax, std::uint32_t& ruiValue) {
    // Nine digits reach at most 999999999, which fits 32 bits, so the sum below cannot overflow.
    // Leading zeros count towards the nine.
    if (kText.empty() || kText.size() > 9) {
        return false;
    }
    std::uint32_t uiValue = 0;
    for (const char c : kText) {
        if (c < '0' || c > '9') {
            return false;
        }
        uiValue = uiValue * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (uiValue > uiMax) {
        return false;
    }
    // Written only on success, so a refused text leaves the caller's value as it was.
    ruiValue = uiValue;
    return true;
}

// Accepts a number from uiMin to uiMax, both included. uiMax must not exceed 255, or the cast
// would drop high bits.
bool ParseByte(const std::string& kText, std::uint32_t uiMin, std::uint32_t uiMax,
               std::uint8_t& rucValue) {
    std::uint32_t uiValue = 0;
    if (!ParseNumber(kText, uiMax, uiValue) || uiValue < uiMin) {
        return false;
    }
    rucValue = static_cast<std::uint8_t>(uiValue);
    return true;
}

// Splits the text at commas and appends the ids in their order: "6001,6004,7" adds three. Ids read
// before a bad piece stay in the list, so a caller must drop the list when this returns false.
bool ParseIds(const std::string& kText, std::vector<std::uint16_t>& rkIds) {
    std::size_t uiStart = 0;
    // The comparison includes the end of the text so that a trailing comma is refused: for "5,"
    // the second pass starts at 2, takes an empty piece and ParseNumber rejects it. An empty text
    // fails the same way.
    while (uiStart <= kText.size()) {
        const std::size_t uiComma = kText.find(',', uiStart);
        const std::size_t uiEnd = uiComma == std::string::npos ? kText.size() : uiComma;
        std::uint32_t uiId = 0;
        // The limit of 65534 keeps 65535 out and lets the id fit 16 bits.
        if (!ParseNumber(kText.substr(uiStart, uiEnd - uiStart), 0xFFFE, uiId)) {
            return false;
        }
        rkIds.push_back(static_cast<std::uint16_t>(uiId));
        if (uiComma == std::string::npos) {
            return true;
        }
        uiStart = uiComma + 1;
    }
    return false;
}

// ParseSeconds
//   A time in seconds: digits with an optional fraction ("1", "0.25"), no more than 3600.
bool ParseSeconds(const std::string& kText, float& rfSeconds) {
    if (kText.empty() || kText.size() > 12) {
        return false;
    }
    double dValue = 0.0;
    // Zero means that no point has been seen yet; after the point it is the weight of the last
    // digit. "0.25" sets it to 1 at the point, adds 2 * 0.1, then 5 * 0.01.
    double dScale = 0.0;
    bool bDigits = false;
    for (const char c : kText) {
        // A second point does not match here, falls through to the digit check and is refused, as
        // in "1.2.3".
        if (c == '.' && dScale == 0.0) {
            dScale = 1.0;
            continue;
        }
        if (c < '0' || c > '9') {
            return false;
        }
        bDigits = true;
        if (dScale == 0.0) {
            dValue = dValue * 10.0 + (c - '0');
        } else {
            dScale *= 0.1;
            dValue += (c - '0') * dScale;
        }
    }
    // The digit flag refuses a lone "."; ".5" and "5." both pass. Exactly 3600 is still accepted.
    if (!bDigits || dValue > 3600.0) {
        return false;
    }
    rfSeconds = static_cast<float>(dValue);
    return true;
}

// Everything a run loads, released again when the run ends; the start-up hooks of the tables
// are the client's own for the run.
class CharViewSession {
public:
    explicit CharViewSession(const std::string& kData) : m_kFolder(kData, "charview", false) {}

    // Releases by hand because the members alone would go in reverse order of declaration, the
    // renderer first. Here the references to the model and actor go before the cache is emptied,
    // and the shaders are released while the renderer still exists. The folder goes after this
    // body, as the last member destroyed.
    ~CharViewSession() {
        m_spModel = nullptr;
        m_spRoot = nullptr;
        m_spActor = nullptr;
        ModelPartCache::GetInstance().ReleaseAll();
        if (m_bShaders) {
            ReleaseShaders();
        }
        m_spCamera = nullptr;
        m_spRenderer = nullptr;
    }

    // A copy would empty the shared part cache and release the shaders a second time when it
    // ended.
    CharViewSession(const CharViewSession&) = delete;
    CharViewSession& operator=(const CharViewSession&) = delete;

    // First, so that it goes last.
    HeadlessClientFolder m_kFolder;
    NiKFMAnimatorPtr m_spActor;
    // Parent of the model; updating it carries the transforms down to the body and the gear.
    NiNodePtr m_spRoot;
    NiNodePtr m_spModel;
    NiRefPtr<NiCamera> m_spCamera;
    NiDX9RendererPtr m_spRenderer;
    // Set from the result of InitShaders, so that ReleaseShaders runs only after a start that
    // succeeded. It stays false in a run without a picture.
    bool m_bShaders = false;
};

// FrontCamera
//   The camera in front of the character and above it, looking down at its middle so that the
//   top of the head shows; it looks along its own x axis, its y axis up, its z axis right.
NiRefPtr<NiCamera> FrontCamera() {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    const NiPoint3 kEye(0.0f, -kCameraDistance, kCameraHeight);
    // The line of sight is (0, 72, -29), about 77.6 long, which becomes roughly (0, 0.93, -0.37)
    // at unit length.
    NiPoint3 kLook = NiPoint3(0.0f, 0.0f, kLookHeight) - kEye;
    kLook = kLook * (1.0f / kLook.Length());
    // Crossing with the z axis gives (1, 0, 0) here, and the second cross below gives an up vector
    // square to both. This works only while the camera does not look straight up or down, where
    // the cross would have no length.
    const NiPoint3 kRight = NiPoint3::NormalizedCross(kLook, NiPoint3(0.0f, 0.0f, 1.0f));
    NiMatrix3 kTurn;
    kTurn.SetCol(0, kLook);
    kTurn.SetCol(1, NiPoint3::Cross(kRight, kLook));
    kTurn.SetCol(2, kRight);
    spCamera->SetRotate(kTurn);
    spCamera->SetTranslate(kEye);
    // Width and height are equal to suit the square picture. With the near plane at 1, the view is
    // about 78 units high at the point looked at.
    spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 400.0f));
    // The camera is never attached to the scene, so the scene's updates do not reach it and its
    // world transform has to be computed here.
    spCamera->Update(0.0f);
    return spCamera;
}

// Light
//   A directional light from the front, upper left, over the scene root.
void Light(NiNode* pkRoot) {
    NiRefPtr<NiDirectionalLight> spLight = new NiDirectionalLight;
    spLight->SetDiffuseColor(NiColor(1.0f, 0.95f, 0.85f));
    spLight->SetAmbientColor(NiColor(0.35f, 0.35f, 0.4f));
    // The light's direction is its own x axis: into the scene, down and to the right.
    NiPoint3 kDirection(0.4f, 0.8f, -0.45f);
    // The columns of a rotation must have unit length; this vector is about 1.001 long before
    // scaling.
    kDirection = kDirection * (1.0f / kDirection.Length());
    const NiPoint3 kSide = NiPoint3::NormalizedCross(kDirection, NiPoint3(0.0f, 0.0f, 1.0f));
    const NiPoint3 kUp = NiPoint3::Cross(kSide, kDirection);
    NiMatrix3 kTurn;
    kTurn.SetCol(0, kDirection);
    kTurn.SetCol(1, kUp);
    kTurn.SetCol(2, kSide);
    spLight->SetRotate(kTurn);
    // The scene root takes its own reference, so the light outlives this function. The caller must
    // still update the scene and its effects before drawing, or the light's direction and its list
    // of lit nodes do not reach the geometry.
    pkRoot->AttachChild(spLight);
    spLight->AttachAffectedNode(pkRoot);
}

// Draw
//   One frame of the scene read back from the back buffer as RGBA rows, top first.
bool Draw(NiDX9Renderer* pkRenderer, NiCamera* pkCamera, NiNode* pkRoot, std::uint32_t uiSize,
          std::vector<std::uint8_t>& rkPixels, std::string& rkError) {
    pkRenderer->SetBackgroundColor(kBackground);
    // The target group is begun only after the frame has begun, and ended in the opposite order
    // below. CLEAR_ALL fills the target with the background set above.
    if (!pkRenderer->BeginFrame() ||
        !pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL)) {
        rkError = "the renderer does not begin a frame";
        return false;
    }
    NiVisibleArray kVisible;
    NiFrustumPlaneSet kCuller(&kVisible);
    NiDrawScene(pkCamera, pkRoot, kCuller);
    if (!pkRenderer->EndUsingRenderTargetGroup() || !pkRenderer->EndFrame()) {
        rkError = "the renderer does not end the frame";
        return false;
    }
    // Read before the frame is displayed, since Direct3D 9 need not keep a back buffer's contents
    // after presenting it. The frame is displayed even when the read fails, and the read's result
    // is what the caller gets.
    const bool bRead = ReadBackBufferRgba(pkRenderer, uiSize, uiSize, rkPixels, rkError);
    pkRenderer->DisplayFrame();
    return bRead;
}

// CountCovered
//   The pixels of the picture that differ from the background by more than a rounding step.
std::uint32_t CountCovered(const std::vector<std::uint8_t>& kPixels) {
    // Adding 0.5 rounds to the nearest byte: red 0.55 gives 140.75 and so 140. With the tolerance
    // of 2 below, red values 138 to 142 count as background.
    const int aiBackground[3] = {static_cast<int>(kBackground.r * 255.0f + 0.5f),
                                 static_cast<int>(kBackground.g * 255.0f + 0.5f),
                                 static_cast<int>(kBackground.b * 255.0f + 0.5f)};
    std::uint32_t uiCovered = 0;
    // Steps over whole RGBA pixels; alpha is not compared.
    for (std::size_t ui = 0; ui + 3 < kPixels.size(); ui += 4) {
        for (int c = 0; c < 3; c++) {
            if (std::abs(kPixels[ui + static_cast<std::size_t>(c)] - aiBackground[c]) > 2) {
                uiCovered++;
                // One differing channel is enough, and leaving here keeps a pixel from being
                // counted twice.
                break;
            }
        }
    }
    return uiCovered;
}

} // namespace

// Fills options while it reads, so after a false return they may be partly set. It expects fresh
// options, because a folder already present counts as a second one.
bool ParseCharViewArguments(const std::vector<std::string>& arguments, CharViewOptions& options,
                            std::string& error) {
    // Flags are needed because the defaults cannot show whether an option was given: gender starts
    // at 1 and time at 0, both valid values.
    bool bClass = false;
    bool bGender = false;
    bool bTime = false;
    for (std::size_t i = 0; i < arguments.size(); i++) {
        const std::string& kArgument = arguments[i];
        // Matches only at the start of the word. A word without the two dashes is taken as the
        // data folder, unless it follows an option and is read as its value.
        if (kArgument.rfind("--", 0) != 0) {
            if (!options.data.empty()) {
                error = "more than one data folder: " + kArgument;
                return false;
            }
            options.data = kArgument;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = kArgument + " needs a value";
            return false;
        }
        // The next word is the value whatever it looks like, and the index moves past it so that
        // it is not read again as an argument.
        const std::string& kValue = arguments[++i];
        bool bGood = true;
        if (kArgument == "--class") {
            bGood = ParseByte(kValue, 1, 25, options.classId);
            bClass = true;
        } else if (kArgument == "--gender") {
            bGood = ParseByte(kValue, 0, 1, options.gender);
            bGender = true;
        } else if (kArgument == "--face") {
            bGood = ParseByte(kValue, 0, 255, options.face);
        } else if (kArgument == "--hair") {
            bGood = ParseByte(kValue, 0, 255, options.hair);
        } else if (kArgument == "--colour") {
            bGood = ParseByte(kValue, 0, 255, options.colour);
        } else if (kArgument == "--equip") {
            // Ids are appended, so a repeated --equip adds to the list, while other repeated
            // options replace the earlier value.
            bGood = ParseIds(kValue, options.equip);
        } else if (kArgument == "--sequence") {
            // Zero is refused because it stands for "no sequence" in the options.
            bGood = ParseNumber(kValue, 999999999, options.sequence) && options.sequence > 0;
        } else if (kArgument == "--time") {
            bGood = ParseSeconds(kValue, options.time);
            bTime = true;
        } else if (kArgument == "--png") {
            options.png = kValue;
        } else {
            error = "unknown option " + kArgument;
            return false;
        }
        if (!bGood) {
            error = "bad value for " + kArgument + ": " + kValue;
            return false;
        }
    }
    if (options.data.empty() || !bClass || !bGender) {
        error = "the data folder, --class and --gender are needed";
        return false;
    }
    // Checked after the loop, so --time may come before --sequence.
    if (bTime && options.sequence == 0) {
        error = "--time needs --sequence";
        return false;
    }
    return true;
}

bool RunCharView(const CharViewOptions& options, CharViewReport& report, std::string& error) {
    // Clears a reused report; the slot count and the lists below are added to, not assigned.
    report = CharViewReport();
    // Declared before the other locals, so it is destroyed after them: the look is gone before the
    // model and the cache are released, on early returns too.
    CharViewSession kSession(options.data);
    QuietStartupOwner kOwner;
    if (!InitTables(kOwner)) {
        error = "the tables do not load: " +
                (kOwner.m_kError.empty() ? std::string("a start-up step failed") : kOwner.m_kError);
        return false;
    }
    if (!ModelPartCache::GetInstance().PreloadBaseActors()) {
        error = "Character Resource Manager Initialize Fail!";
        return false;
    }
    const bool bDraw = !options.png.empty();
    if (bDraw) {
        // The client's shaders need the renderer; parts attached later take them.
        static int s_iWindow = 0;
        // The picture is square. The address of a static int is passed for both window handles,
        // and being static it stays valid after this function returns.
        kSession.m_spRenderer = NiDX9Renderer::Create(
            options.size, options.size, 0, &s_iWindow, &s_iWindow, 0, NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8), 0, 0, 0, 0);
        if (kSession.m_spRenderer == nullptr) {
            error = "the headless renderer cannot be made";
            return false;
        }
        kSession.m_spCamera = FrontCamera();
        kSession.m_bShaders = InitShaders(kSession.m_spCamera);
    }

    std::string kActorPath;
    MakeCharActorPath(options.classId, options.gender, ACTOR_GAME, kActorPath);
    const std::string kRoot = GetRootDir();
    // Cuts the root folder off the path when it is a prefix, otherwise keeps the whole path. It is
    // set before the actor is fetched so that the error messages can name it.
    report.actor = kActorPath.rfind(kRoot, 0) == 0 ? kActorPath.substr(kRoot.size()) : kActorPath;

    // The part set as a player's appearance block gives it.
    CharAppearance kAppearance;
    kAppearance.SetClassId(options.classId);
    kAppearance.SetGender(options.gender);
    kAppearance.SetHairId(options.hair);
    kAppearance.SetHairColor(options.colour);
    kAppearance.SetFace(options.face);
    CharLook kLook;
    SetFromAppearance(kLook, kAppearance);

    kSession.m_spActor =
        ModelPartCache::GetInstance().GetCharActor(kLook.m_ucClass, kLook.m_ucGender, ACTOR_GAME);
    // Null when there is no actor or when its model root is not an NiNode; the one check below
    // covers both.
    NiNode* pkModel = kSession.m_spActor != nullptr
                          ? NiDynamicCast<NiNode>(kSession.m_spActor->GetModelRoot())
                          : nullptr;
    if (pkModel == nullptr) {
        error = "no actor " + report.actor;
        return false;
    }
    kSession.m_spModel = pkModel;
    kSession.m_spRoot = new NiNode;
    kSession.m_spRoot->AttachChild(pkModel);
    kSession.m_spRoot->Update(0.0f);
    // The model must be bound before face, hair and gear are put on, since those steps work on it.
    kLook.BindModel(pkModel);
    kLook.m_pBoneLod = NiKFMAnimator::FindBoneLODController(pkModel);
    kLook.ApplyFace();
    kLook.ApplyHair(kLook.m_ucHairId);
    kLook.ApplyHairColour(kLook.m_ucHairColour);
    kLook.m_ucShowMask = 17;
    kLook.ApplyShowMask(0);
    // An id without an item row does not stop the run; it is simply absent from the reported ids.
    for (const std::uint16_t usId : options.equip) {
        kLook.EquipItemId(usId, 0);
    }

    // The pose: the sequence started at time 0 and the model advanced to the time asked for.
    const float fTime = options.sequence != 0 ? options.time : 0.0f;
    if (options.sequence != 0) {
        NiKFMAnimator* pkActor = kSession.m_spActor;
        // The cache is asked only when the actor does not hold the sequence yet. A sequence
        // missing from both ends the run.
        if (pkActor->GetSequence(options.sequence) == nullptr) {
            NiControllerSequencePtr spCopy = ModelPartCache::GetInstance().FindSequence(
                kLook.m_ucClass, kLook.m_ucGender, options.sequence);
            if (spCopy == nullptr || !pkActor->ChangeSequence(options.sequence, spCopy)) {
                error = "no sequence " + std::to_string(options.sequence) + " in " + report.actor;
                return false;
            }
        }
        pkActor->SetTargetAnimation(options.sequence);
        // The first pair of updates fixes the start at 0 and the second moves on, so a time of
        // 0.75 poses the model 0.75 seconds into the sequence. The actor goes before the scene
        // graph in both pairs, so the graph is updated with the actor's state for that time.
        pkActor->Update(0.0f);
        kSession.m_spRoot->Update(0.0f);
        pkActor->Update(fTime);
        kSession.m_spRoot->Update(fTime);
        report.sequence = options.sequence;
        report.time = options.time;
    }

    for (NiNode* pkSlot : kLook.m_apSlotNode) {
        report.slots += pkSlot != nullptr ? 1u : 0u;
    }
    report.lodLevels = kLook.m_uiLodLevels;
    for (const NiNodePtr& spPart : kLook.m_aspHairPart) {
        if (spPart != nullptr) {
            // A std::string must not be built from a null pointer, so a part without a name is
            // listed as an empty text.
            report.hairParts.push_back(spPart->GetName() != nullptr ? spPart->GetName() : "");
        }
    }
    if (kLook.m_spFace != nullptr) {
        report.face = kLook.m_spFace->GetName() != nullptr ? kLook.m_spFace->GetName() : "";
    }
    // Ids take two bytes each, so the offset moves by 2. The result follows the record's order,
    // not the order in which the ids were asked for.
    for (std::uint32_t uiOffset = 0; uiOffset < EquipLook::kIdBytes; uiOffset += 2) {
        const std::uint16_t usId = kLook.m_kEquipLook.GetId(uiOffset);
        if (usId != EquipLook::kNoItem) {
            report.equipped.push_back(usId);
        }
    }

    if (bDraw) {
        NiNodePtr spScene = new NiNode;
        spScene->AttachChild(kSession.m_spRoot);
        Light(spScene);
        // The look hides the upgrade effects until the character comes into view.
        kLook.ShowAllEffects(true);
        // The root now has a new parent and a light beside it, so transforms, properties and
        // effects are passed down again before drawing. The same time is used, which keeps the
        // pose.
        spScene->Update(fTime);
        spScene->UpdateProperties();
        spScene->UpdateEffects();
        std::vector<std::uint8_t> kPixels;
        const bool bDrawn =
            Draw(kSession.m_spRenderer, kSession.m_spCamera, spScene, options.size, kPixels, error);
        // Done before the result is checked, so the session's root leaves the temporary scene on
        // failure as well.
        spScene->DetachChild(kSession.m_spRoot);
        if (!bDrawn) {
            return false;
        }
        if (!WritePngRgba(options.png, options.size, options.size, kPixels)) {
            error = "cannot write " + options.png;
            return false;
        }
        report.drawn = true;
        report.covered = CountCovered(kPixels);
        report.total = options.size * options.size;
    }
    return true;
}

// Reads nothing but the report. The sequence and pixel lines appear only when a sequence was
// played or a picture drawn.
std::string FormatCharViewReport(const CharViewReport& report) {
    std::ostringstream kOut;
    kOut << "actor " << report.actor << "\n";
    kOut << "slots " << report.slots << " of " << SLOT_COUNT << "\n";
    kOut << "lod levels " << report.lodLevels << "\n";
    kOut << "parts hair";
    for (const std::string& kPart : report.hairParts) {
        kOut << " " << kPart;
    }
    // Lists print a space before each entry, so an empty one gets " none" afterwards: a bare
    // report reads "parts hair none face none equip none".
    kOut << (report.hairParts.empty() ? " none" : "") << " face "
         << (report.face.empty() ? "none" : report.face) << " equip";
    for (const std::uint16_t usId : report.equipped) {
        kOut << " " << usId;
    }
    kOut << (report.equipped.empty() ? " none" : "") << "\n";
    if (report.sequence != 0) {
        kOut << "sequence " << report.sequence << " at " << report.time << "\n";
    }
    if (report.drawn) {
        kOut << "pixels " << report.covered << " of " << report.total << "\n";
    }
    return kOut.str();
}
