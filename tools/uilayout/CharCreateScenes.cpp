#include "tools/uilayout/CharCreateScenes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "testkit/KfmFileWriter.h"
#include "tools/animdata/AnimationSamples.h"
#include "tools/uilayout/UiDataFile.h"

const std::uint32_t kCharCreateCardCodes[kCharCreateCardCodeCount] = {
    0,   100, 110, 120, 111, 121, 200, 210, 220, 211, 221, 300, 310,
    320, 311, 321, 400, 410, 420, 411, 421, 500, 510, 520, 511, 521};

namespace {

constexpr const char kSceneFile[] = "CharCreate\\CreatBack.nif";
constexpr const char kActorFile[] = "CharCreate\\Effects\\card.kfm";
constexpr const char kModelName[] = "card.nif";
constexpr const char kSequenceName[] = "card.kf";
constexpr const char kModelRoot[] = "CardRoot";

// The card's lifted pose after a pick and its pose after confirmation, in model space.
const NiPoint3 kLifted(0.0f, -60.0f, 60.0f);
const NiPoint3 kDipped(0.0f, -60.0f, 20.0f);
const NiPoint3 kConfirmed(0.0f, -150.0f, 120.0f);

// The card colours, in card order.
const NiColor kCardColors[5] = {NiColor(0.8f, 0.2f, 0.2f), NiColor(0.9f, 0.9f, 0.5f),
                                NiColor(0.2f, 0.7f, 0.3f), NiColor(0.3f, 0.4f, 0.9f),
                                NiColor(0.7f, 0.3f, 0.8f)};

// Quad
//   A named rectangle in the plane y = 0 of its node, x from -fHalfWidth to fHalfWidth and z
//   from fBottom to fTop, with both windings (seen from either side), lit by its own colour.
NiRefPtr<NiTriShape> Quad(const char* pcName, float fHalfWidth, float fBottom, float fTop,
                          const NiColor& kColor) {
    auto vertices = std::make_unique<NiPoint3[]>(4);
    auto triangles = std::make_unique<std::uint16_t[]>(12);
    vertices[0] = NiPoint3(-fHalfWidth, 0.0f, fTop);
    vertices[1] = NiPoint3(-fHalfWidth, 0.0f, fBottom);
    vertices[2] = NiPoint3(fHalfWidth, 0.0f, fBottom);
    vertices[3] = NiPoint3(fHalfWidth, 0.0f, fTop);
    const std::uint16_t order[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    std::memcpy(triangles.get(), order, sizeof(order));
    NiRefPtr<NiTriShapeData> data = new NiTriShapeData(4, vertices.release(), nullptr, nullptr,
                                                       nullptr, 0, 0, 4, triangles.release());
    NiRefPtr<NiTriShape> shape = new NiTriShape(data);
    shape->SetName(pcName);
    NiRefPtr<NiMaterialProperty> material = new NiMaterialProperty;
    material->SetEmittance(kColor);
    material->SetDiffuseColor(kColor);
    shape->AttachPropertyRef(material);
    return shape;
}

// CardNodeName
//   The name of card uiIndex's animated node ("Fighter_Card" ...).
std::string CardNodeName(unsigned int uiIndex) {
    return std::string(kCharCreateClassNames[uiIndex]) + "_Card";
}

// BuildBackground
//   The background scene: the camera under its own node and the two preview stands.
NiNodePtr BuildBackground() {
    NiNodePtr root = new NiNode;
    root->SetName("CreatBack");

    NiNodePtr cameraNode = new NiNode;
    cameraNode->SetName("CameraRoot");
    NiRefPtr<NiCamera> camera = new NiCamera;
    camera->SetName("Camera01");
    camera->SetTranslate(kCharCreateCameraPosition);
    camera->SetViewFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 5000.0f, false);
    // The turn is computed from the world position.
    camera->Update(0.0f);
    camera->LookAtWorldPoint(kCharCreateCameraTarget, NiPoint3(0.0f, 0.0f, 1.0f));
    cameraNode->AttachChild(camera);
    root->AttachChild(cameraNode);

    NiNodePtr avatar = new NiNode;
    avatar->SetName("Avatar01");
    avatar->SetTranslate(kCharCreateAvatarPosition);
    root->AttachChild(avatar);
    NiNodePtr face = new NiNode;
    face->SetName("Avatar_Face");
    face->SetTranslate(kCharCreateFacePosition);
    root->AttachChild(face);
    root->Update(0.0f, true);
    return root;
}

// GiveCardVolume
//   The dummy's box collision volume, which the ray picker tests: the card's extent and a
//   little depth, tested alone (the card below it is not tested again).
void GiveCardVolume(NiAVObject* pkDummy) {
    NiCollisionData* pkData = new NiCollisionData(pkDummy); // owned by the dummy
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkData->SetModelVolume(
        new NiBoxBV(NiPoint3(kCharCreateCardHalfWidth, 20.0f, kCharCreateCardHeight / 2.0f),
                    NiPoint3(0.0f, 0.0f, kCharCreateCardHeight / 2.0f), NiPoint3::UNIT_X,
                    NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
}

// BuildCardModel
//   The card actor's model: "CardRoot" holding the five dummies, each over its animated card
//   node, which holds the coloured card.
NiNodePtr BuildCardModel() {
    NiNodePtr root = new NiNode;
    root->SetName(kModelRoot);
    for (unsigned int card = 0; card < 5; card++) {
        NiNodePtr dummy = new NiNode;
        dummy->SetName(kCharCreateCardNames[card]);
        dummy->SetTranslate(
            NiPoint3((static_cast<float>(card) - 2.0f) * kCharCreateCardSpacing, 0.0f, 0.0f));
        GiveCardVolume(dummy);
        NiNodePtr cardNode = new NiNode;
        cardNode->SetName(CardNodeName(card).c_str());
        const std::string faceName = CardNodeName(card) + "Face";
        cardNode->AttachChild(Quad(faceName.c_str(), kCharCreateCardHalfWidth, 0.0f,
                                   kCharCreateCardHeight, kCardColors[card]));
        dummy->AttachChild(cardNode);
        root->AttachChild(dummy);
    }
    root->Update(0.0f, true);
    return root;
}

// MovingInterpolator
//   A transform interpolator through the points, evenly spread over [0, fLength].
NiTransformInterpolator* MovingInterpolator(const std::vector<NiPoint3>& kPoints, float fLength) {
    std::vector<float> kTimes;
    for (std::size_t i = 0; i < kPoints.size(); i++) {
        kTimes.push_back(fLength * static_cast<float>(i) / static_cast<float>(kPoints.size() - 1));
    }
    NiTransformData* pkData = new NiTransformData;
    pkData->ReplacePosKeys(MakeLinearPosKeys(kTimes, kPoints),
                           static_cast<std::uint32_t>(kPoints.size()), NiKeyLibrary::LINKEY);
    return new NiTransformInterpolator(pkData);
}

// CardSequence
//   The clamped sequence of a code: idle holds every card at rest; a pick lifts the card, a
//   gender switch dips it and lifts it again, a confirmation brings it forward.
NiControllerSequencePtr CardSequence(std::uint32_t uiCode) {
    const float fLength = CharCreateCardSequenceLength(uiCode);
    char acName[32];
    std::snprintf(acName, sizeof(acName), "Card%03u", static_cast<unsigned int>(uiCode));
    NiControllerSequencePtr sequence = new NiControllerSequence(acName, 5, 1);
    sequence->SetCycleType(NiTimeController::CLAMP);
    sequence->SetFrequency(1.0f);
    sequence->SetBeginKeyTime(0.0f);
    sequence->SetEndKeyTime(fLength);
    if (uiCode == 0) {
        for (unsigned int card = 0; card < 5; card++) {
            sequence->AddControllerWithTargetName(
                CardNodeName(card).c_str(),
                new NiTransformController(new NiTransformInterpolator(
                    NiQuatTransform(NiPoint3(0.0f, 0.0f, 0.0f), NiQuaternion::IDENTITY, 1.0f))));
        }
    } else {
        const unsigned int card = uiCode / 100 - 1;
        const std::uint32_t uiStep = uiCode % 100;
        std::vector<NiPoint3> kPoints;
        if (uiStep == 0) {
            kPoints = {NiPoint3(0.0f, 0.0f, 0.0f), kLifted};
        } else if (uiStep == 10 || uiStep == 20) {
            kPoints = {kLifted, kDipped, kLifted};
        } else {
            kPoints = {kLifted, kConfirmed};
        }
        sequence->AddControllerWithTargetName(
            CardNodeName(card).c_str(),
            new NiTransformController(MovingInterpolator(kPoints, fLength)));
    }
    NiRefPtr<NiTextKeyExtraData> keys = new NiTextKeyExtraData;
    const NiTextKey akKeys[2] = {NiTextKey(0.0f, "start"), NiTextKey(fLength, "end")};
    keys->SetKeys(akKeys, 2);
    sequence->SetTextKeys(keys);
    return sequence;
}

// ActorContents
//   The actor file: the model, its root, and every code's sequence in "card.kf" at its index,
//   with a cross-fade to every other code.
KfmFileContents ActorContents() {
    KfmFileContents contents;
    contents.modelPath = kModelName;
    contents.modelRoot = kModelRoot;
    for (std::uint32_t i = 0; i < kCharCreateCardCodeCount; i++) {
        KfmSequence sequence;
        sequence.eventCode = kCharCreateCardCodes[i];
        sequence.name = "Card";
        sequence.fileName = kSequenceName;
        sequence.animIndex = i;
        for (std::uint32_t j = 0; j < kCharCreateCardCodeCount; j++) {
            if (j != i) {
                KfmTransition transition;
                transition.destination = kCharCreateCardCodes[j];
                transition.type = KFM_CROSSFADE;
                transition.duration = kCharCreateCardBlend;
                sequence.transitions.push_back(transition);
            }
        }
        contents.sequences.push_back(sequence);
    }
    return contents;
}

// EffectNode
//   The effect file's top node: "Effect_<Class>_<F|M>" holding a quad of the class's colour
//   that rises once over kCharCreateEffectLength.
NiNodePtr EffectNode(unsigned int uiCard, bool bMale) {
    const std::string name =
        std::string("Effect_") + kCharCreateClassNames[uiCard] + (bMale ? "_M" : "_F");
    NiNodePtr root = new NiNode;
    root->SetName(name.c_str());
    NiNodePtr glow = new NiNode;
    glow->SetName((name + "_Glow").c_str());
    const NiColor& kBase = kCardColors[uiCard];
    // The male effect is a darker shade of the card's colour.
    const float fShade = bMale ? 0.7f : 1.0f;
    const NiColor kColor(kBase.r * fShade, kBase.g * fShade, kBase.b * fShade);
    glow->AttachChild(Quad((name + "_Quad").c_str(), 80.0f, 0.0f, 160.0f, kColor));
    NiRefPtr<NiTransformController> controller = new NiTransformController(MovingInterpolator(
        {NiPoint3(0.0f, -20.0f, 0.0f), NiPoint3(0.0f, -20.0f, 200.0f)}, kCharCreateEffectLength));
    controller->SetLoKeyTime(0.0f);
    controller->SetHiKeyTime(kCharCreateEffectLength);
    controller->SetCycleType(NiTimeController::CLAMP);
    controller->SetTarget(glow);
    root->AttachChild(glow);
    root->Update(0.0f, true);
    return root;
}

// StreamBytes
//   The scene file of the objects, in order; false with error naming the file when the stream
//   fails.
bool StreamBytes(const std::vector<NiObject*>& kObjects, const char* pcFile, std::string& bytes,
                 std::string& error) {
    NiObjectStream stream;
    for (NiObject* pkObject : kObjects) {
        stream.InsertObject(pkObject);
    }
    std::unique_ptr<char[]> data;
    std::uint32_t size = 0;
    if (!stream.Save(data, size)) {
        error = std::string("cannot write ") + pcFile + ": the scene stream failed";
        return false;
    }
    bytes.assign(data.get(), size);
    return true;
}

bool WriteObjects(const std::string& clientRoot, const std::string& file,
                  const std::vector<NiObject*>& kObjects, std::string& error) {
    std::string bytes;
    return StreamBytes(kObjects, file.c_str(), bytes, error) &&
           WriteMenuFile(clientRoot, file, bytes, error);
}

bool WriteCardActor(const std::string& clientRoot, std::string& error) {
    NiNodePtr model = BuildCardModel();
    std::vector<NiControllerSequencePtr> sequences;
    std::vector<NiObject*> objects;
    for (std::uint32_t i = 0; i < kCharCreateCardCodeCount; i++) {
        sequences.push_back(CardSequence(kCharCreateCardCodes[i]));
        objects.push_back(sequences.back());
    }
    return WriteObjects(clientRoot, std::string("CharCreate\\Effects\\") + kModelName, {model},
                        error) &&
           WriteObjects(clientRoot, std::string("CharCreate\\Effects\\") + kSequenceName, objects,
                        error) &&
           WriteMenuFile(clientRoot, kActorFile, WriteKfmBinary(ActorContents(), 0x02000000),
                         error);
}

bool WriteEffects(const std::string& clientRoot, std::string& error) {
    for (unsigned int card = 0; card < 5; card++) {
        for (bool bMale : {false, true}) {
            NiNodePtr node = EffectNode(card, bMale);
            const std::string file =
                std::string("CharCreate\\Effects\\") + node->GetName() + ".nif";
            if (!WriteObjects(clientRoot, file, {node}, error)) {
                return false;
            }
        }
    }
    return true;
}

// ScreenPoint
//   The pixel where a world point appears through the scene camera, which looks along +y
//   without roll from kCharCreateCameraPosition.
void ScreenPoint(const NiPoint3& kPoint, std::uint32_t uiWidth, std::uint32_t uiHeight,
                 std::int32_t& iX, std::int32_t& iY) {
    const float fDistance = kPoint.y - kCharCreateCameraPosition.y;
    const float fViewX = (kPoint.x - kCharCreateCameraPosition.x) / fDistance;
    const float fViewY = (kPoint.z - kCharCreateCameraPosition.z) / fDistance;
    const float fAcross = (fViewX + 0.5f) / 1.0f;
    const float fUp = (fViewY + 0.375f) / 0.75f;
    iX = static_cast<std::int32_t>(std::lround(fAcross * static_cast<float>(uiWidth)));
    iY = static_cast<std::int32_t>(std::lround((1.0f - fUp) * static_cast<float>(uiHeight)));
}

} // namespace

float CharCreateCardSequenceLength(std::uint32_t uiCode) {
    if (uiCode == 0) {
        return kCharCreateIdleLength;
    }
    const std::uint32_t uiCard = uiCode / 100;
    if (uiCard < 1 || uiCard > 5) {
        return -1.0f;
    }
    switch (uiCode % 100) {
    case 0:
        return kCharCreatePickLength;
    case 10:
    case 20:
        return kCharCreateGenderLength;
    case 11:
    case 21:
        return kCharCreateConfirmLength;
    default:
        return -1.0f;
    }
}

NiPoint3 CharCreateCardCentre(unsigned int uiIndex) {
    const NiPoint3 kModel((static_cast<float>(uiIndex) - 2.0f) * kCharCreateCardSpacing, 0.0f,
                          kCharCreateCardHeight / 2.0f);
    return kModel * kCharCreateCardRootScale;
}

void CharCreateCardScreenPoint(unsigned int uiIndex, std::uint32_t uiWidth, std::uint32_t uiHeight,
                               std::int32_t& iX, std::int32_t& iY) {
    ScreenPoint(CharCreateCardCentre(uiIndex), uiWidth, uiHeight, iX, iY);
}

void CharCreateGapScreenPoint(unsigned int uiIndex, std::uint32_t uiWidth, std::uint32_t uiHeight,
                              std::int32_t& iX, std::int32_t& iY) {
    ScreenPoint((CharCreateCardCentre(uiIndex) + CharCreateCardCentre(uiIndex + 1)) * 0.5f, uiWidth,
                uiHeight, iX, iY);
}

bool WriteCharCreateScenes(const std::string& clientRoot, std::string& error) {
    NiNodePtr background = BuildBackground();
    return WriteObjects(clientRoot, kSceneFile, {background}, error) &&
           WriteCardActor(clientRoot, error) && WriteEffects(clientRoot, error);
}
