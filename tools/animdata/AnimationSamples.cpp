/*
 * Builds small, repeatable sample objects for animation classes: key data, key-based, transform,
 * blend, path and look-at interpolators, and a few scenes with a look-at controller. The *Samples
 * functions return lists of labelled makers; nothing is built until a maker is called, and a
 * second call builds new objects. The makers lean on MakeSampleKeys, which allocates a key array
 * through NiKeyLibrary, has FillKey number it and then derives values, before the array goes to a
 * data object's ReplaceKeys. Later lists reuse earlier ones: transform samples wrap the
 * NiTransformData samples, and blend samples draw their items from the key and transform
 * interpolator lists, so labels and list order matter beyond display. The MakeLinear* and
 * MakeStep* helpers at the end take explicit times and values from the caller instead.
 */
#include "tools/animdata/AnimationSamples.h"

#include <cmath>

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBlendQuaternionInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolTimelineInterpolator.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiRotData.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiUVData.h"
#include "engine/core/scene/NiNode.h"

namespace {

using K = NiKeyLibrary;

// FillKey
//   Gives key uiIndex of a (content, type) array a time of 0.5 per index and values (and
//   tangents or TCB parameters) of its own.
void FillKey(K::KeyContent eContent, K::KeyType eType, NiAnimKey* pkKey, std::uint32_t uiIndex) {
    // Counts from one, so the first key already has non-zero numbers and the division 1.0f / f in
    // the color case is defined.
    const float f = 1.0f + static_cast<float>(uiIndex);
    pkKey->m_fTime = 0.5f * static_cast<float>(uiIndex);
    switch (eContent) {
    case K::FLOATKEY: {
        auto& kKey = *static_cast<NiFloatKey*>(pkKey);
        // The sign alternates so that neighbouring keys differ in direction as well as size:
        // indices 0, 1 and 2 give 1.5, -3.0 and 4.5.
        kKey.m_fValue = 1.5f * f * (uiIndex % 2 ? -1.0f : 1.0f);
        // The extra fields exist only in the Bezier and TCB key classes, so the downcast must
        // agree with the type the array was allocated for. Linear and step keys fall through both
        // tests with just a time and a value.
        if (eType == K::BEZKEY) {
            static_cast<NiBezFloatKey&>(kKey).m_fInTan = 0.25f * f;
            static_cast<NiBezFloatKey&>(kKey).m_fOutTan = -0.5f * f;
        } else if (eType == K::TCBKEY) {
            auto& kTCB = static_cast<NiTCBFloatKey&>(kKey);
            kTCB.m_fTension = 0.125f * f;
            kTCB.m_fContinuity = -0.25f;
            kTCB.m_fBias = 0.5f;
        }
        break;
    }
    case K::POSKEY: {
        auto& kKey = *static_cast<NiPosKey*>(pkKey);
        // The z term grows with the square of f, so the points do not lie on one straight line:
        // the first three are (1, -2, 0.25), (2, -4, 1) and (3, -6, 2.25).
        kKey.m_kPos = NiPoint3(f, -2.0f * f, 0.25f * f * f);
        if (eType == K::BEZKEY) {
            static_cast<NiBezPosKey&>(kKey).m_kInTan = NiPoint3(0.5f, f, 0.0f);
            static_cast<NiBezPosKey&>(kKey).m_kOutTan = NiPoint3(-f, 0.25f, 1.0f);
        } else if (eType == K::TCBKEY) {
            auto& kTCB = static_cast<NiTCBPosKey&>(kKey);
            kTCB.m_fTension = 0.25f;
            kTCB.m_fContinuity = 0.125f * f;
            kTCB.m_fBias = -0.5f;
        }
        break;
    }
    case K::ROTKEY: {
        auto& kKey = *static_cast<NiRotKey*>(pkKey);
        const float fHalf = 0.2f * f;
        // The scalar part comes first. Cosine and sine of the same half angle give a unit
        // quaternion, here a turn about x of 0.4 radians per step of f: index 0 turns by 0.4,
        // index 2 by 1.2. Bezier rotation keys get no tangents here, unlike float and position
        // keys.
        kKey.m_kQuat = NiQuaternion(std::cos(fHalf), std::sin(fHalf), 0.0f, 0.0f);
        if (eType == K::TCBKEY) {
            auto& kTCB = static_cast<NiTCBRotKey&>(kKey);
            kTCB.m_fTension = 0.5f;
            kTCB.m_fContinuity = -0.125f;
            kTCB.m_fBias = 0.25f * f;
        }
        break;
    }
    case K::COLORKEY:
        // Red reaches 1.0 at index 3 and would exceed it from index 4 on; the samples in these
        // lists use three color keys, so red stays at 0.25, 0.5 and 0.75.
        static_cast<NiColorKey*>(pkKey)->m_kColor = NiColorRGBA(0.25f * f, 0.5f, 1.0f / f, 0.75f);
        break;
    case K::BOOLKEY:
        // Even indices are true, so three keys read true, false, true and the value changes at
        // both later keys.
        static_cast<NiBoolKey*>(pkKey)->m_bBool = uiIndex % 2 == 0;
        break;
    default:
        break;
    }
}

} // namespace

// MakeSampleKeys
//   uiNum keys of (content, type) made by the row and filled by FillKey; for Euler keys one
//   key whose axes hold linear, Bezier and TCB float keys. Derived values are computed, as a
//   load computes them.
NiAnimKey* MakeSampleKeys(K::KeyContent eContent, K::KeyType eType, std::uint32_t uiNum) {
    // The operations row and the key size must come from the same (content, type) pair as the
    // fill, because the array is handled through the base pointer NiAnimKey and nothing in that
    // pointer tells which key class lies behind it.
    const K::Operations& kOps = K::GetOperations(eContent, eType);
    const std::uint8_t ucSize = K::GetKeySize(eContent, eType);
    NiAnimKey* pkKeys = kOps.NewArray(uiNum);
    if (eContent == K::ROTKEY && eType == K::EULERKEY) {
        auto& kEuler = *static_cast<NiEulerRotKey*>(pkKeys);
        // An Euler key carries three separate float key arrays, made here by recursive calls that
        // already compute the derived values of each axis. Only the first key of the array
        // receives axes, which is why callers take the count from SampleKeyCount. FillKey is not
        // used on this path, so the key's own time and quaternion are not set here.
        K::SetEulerAxes(
            kEuler, static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::LINKEY, 2)), 2,
            K::LINKEY, static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::BEZKEY, 3)), 3,
            K::BEZKEY, static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::TCBKEY, 3)), 3,
            K::TCBKEY);
    } else {
        for (std::uint32_t ui = 0; ui < uiNum; ui++) {
            // GetKeyAt steps by ucSize bytes. Plain indexing on pkKeys would step by the size of
            // the base class and land inside a larger key.
            FillKey(eContent, eType, K::GetKeyAt(pkKeys, ui, ucSize), ui);
        }
    }
    // Not every row has this operation, so the pointer is tested first. It runs after the loop
    // because it is given the whole array, which must hold its final times and values by then.
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(pkKeys, uiNum, ucSize);
    }
    // The array is returned raw and through the base type. Callers cast it to the key class of the
    // content they asked for and pass it on with the same count and type.
    return pkKeys;
}

// SampleKeyCount
//   How many keys the samples give a row: one Euler key, three of any other type.
std::uint32_t SampleKeyCount(K::KeyType eType) {
    return eType == K::EULERKEY ? 1 : 3;
}

// The count is asked for twice, once to build the array and once to describe it to ReplaceKeys;
// both must agree, as must the key type, since the data object learns the layout from these
// arguments alone.
NiRefPtr<NiObject> MakeSampleFloatData(K::KeyType eType) {
    NiFloatDataPtr spData = new NiFloatData;
    spData->ReplaceKeys(
        static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, eType, SampleKeyCount(eType))),
        SampleKeyCount(eType), eType);
    return NiRefPtr<NiObject>(spData);
}

// Labels end in the numeric value of the key type for the plain data classes, but in a running
// index for NiTransformData and NiUVData. The makers capture by copy, so they stay usable after
// this function and its local arrays are gone.
std::vector<KeyDataSample> KeyDataSamples() {
    const K::KeyType aeFloat[] = {K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY};
    const K::KeyType aePos[] = {K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY};
    const K::KeyType aeRot[] = {K::LINKEY, K::BEZKEY, K::TCBKEY, K::EULERKEY, K::STEPKEY};
    const K::KeyType aeColor[] = {K::LINKEY, K::STEPKEY};
    std::vector<KeyDataSample> kCases;
    for (K::KeyType eType : aeFloat) {
        kCases.push_back(
            {"NiFloatData " + std::to_string(eType), [=] { return MakeSampleFloatData(eType); }});
    }
    for (K::KeyType eType : aePos) {
        kCases.push_back({"NiPosData " + std::to_string(eType), [=] {
                              NiPosDataPtr spData = new NiPosData;
                              spData->ReplaceKeys(
                                  static_cast<NiPosKey*>(MakeSampleKeys(K::POSKEY, eType, 3)), 3,
                                  eType);
                              return NiRefPtr<NiObject>(spData);
                          }});
    }
    for (K::KeyType eType : aeRot) {
        kCases.push_back({"NiRotData " + std::to_string(eType), [=] {
                              NiRotDataPtr spData = new NiRotData;
                              spData->ReplaceKeys(static_cast<NiRotKey*>(MakeSampleKeys(
                                                      K::ROTKEY, eType, SampleKeyCount(eType))),
                                                  SampleKeyCount(eType), eType);
                              return NiRefPtr<NiObject>(spData);
                          }});
    }
    for (K::KeyType eType : aeColor) {
        kCases.push_back({"NiColorData " + std::to_string(eType), [=] {
                              NiColorDataPtr spData = new NiColorData;
                              spData->ReplaceKeys(
                                  static_cast<NiColorKey*>(MakeSampleKeys(K::COLORKEY, eType, 3)),
                                  3, eType);
                              return NiRefPtr<NiObject>(spData);
                          }});
    }
    // The number in this label is typed by hand, unlike the labels above that print the
    // enumerator, so it does not follow a change of the enumeration. TransformInterpolatorSamples
    // likewise depends on a label text, the NiTransformData prefix used below.
    kCases.push_back({"NiBoolData 5", [] {
                          NiBoolDataPtr spData = new NiBoolData;
                          spData->ReplaceKeys(
                              static_cast<NiBoolKey*>(MakeSampleKeys(K::BOOLKEY, K::STEPKEY, 3)), 3,
                              K::STEPKEY);
                          return NiRefPtr<NiObject>(spData);
                      }});
    // Every rotation row with a position and a scale row beside it; the last leaves the
    // position array empty.
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        kCases.push_back(
            {"NiTransformData " + std::to_string(ui), [=] {
                 // The three type arrays are captured whole by value, so indexing them when the
                 // maker runs later is valid. Position wraps after four entries and scale runs one
                 // entry ahead: index 0 pairs linear rotation with linear position and Bezier
                 // scale, index 3 pairs Euler rotation with step position and linear scale.
                 const K::KeyType eRot = aeRot[ui];
                 const K::KeyType ePos = aePos[ui % 4];
                 const K::KeyType eScale = aeFloat[(ui + 1) % 4];
                 NiTransformDataPtr spData = new NiTransformData;
                 spData->ReplaceRotKeys(
                     static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, eRot, SampleKeyCount(eRot))),
                     SampleKeyCount(eRot), eRot);
                 // At index 4 the position type has wrapped round to linear but is not used,
                 // giving an object with step rotation keys, Bezier scale keys and no position
                 // keys.
                 if (ui < 4) {
                     spData->ReplacePosKeys(
                         static_cast<NiPosKey*>(MakeSampleKeys(K::POSKEY, ePos, 3)), 3, ePos);
                 }
                 // Scale takes two keys where position takes three, so the arrays of one object
                 // differ in length and a mix-up of their counts shows.
                 spData->ReplaceScaleKeys(
                     static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, eScale, 2)), 2, eScale);
                 return NiRefPtr<NiObject>(spData);
             }});
    }
    // Every float row in every UV array; the last leaves the V tiling array empty.
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        kCases.push_back({"NiUVData " + std::to_string(ui), [=] {
                              NiUVDataPtr spData = new NiUVData;
                              for (std::uint32_t uiArray = 0; uiArray < 4; uiArray++) {
                                  if (ui == 3 && uiArray == 3) {
                                      continue;
                                  }
                                  // Both the type and the key count shift with the array number.
                                  // For ui = 1 the four arrays get one Bezier, two TCB, three step
                                  // and four linear keys.
                                  const K::KeyType eType = aeFloat[(ui + uiArray) % 4];
                                  spData->ReplaceKeys(uiArray,
                                                      static_cast<NiFloatKey*>(MakeSampleKeys(
                                                          K::FLOATKEY, eType, uiArray + 1)),
                                                      uiArray + 1, eType);
                              }
                              return NiRefPtr<NiObject>(spData);
                          }});
    }
    return kCases;
}

// ---- key-based interpolators ----------------------------------------------------------------

namespace {

// Sets the fields a file would give a quaternion interpolator; only its clone, a plain
// NiQuaternionInterpolator, leaves this file.
class QuaternionInterpolatorFiller : public NiQuaternionInterpolator {
public:
    // Writes the inherited members directly, which a derived class can do. A null pkData gives a
    // pose without keys; keys together with INVALID_QUATERNION give the opposite case.
    QuaternionInterpolatorFiller(NiRotData* pkData, const NiQuaternion& kPose) {
        m_spQuaternionData = pkData;
        m_kQuaternionValue = kPose;
    }
};

// Builds a typed data object with sample keys. TKey, TData and eContent must describe the same
// kind of key: the static_cast is not checked at run time, so a mismatched trio would compile as
// long as the types are related and then misread the array.
template <class TData, class TKey>
NiRefPtr<TData> MakeSampleData(K::KeyContent eContent, K::KeyType eType) {
    NiRefPtr<TData> spData = new TData;
    spData->ReplaceKeys(static_cast<TKey*>(MakeSampleKeys(eContent, eType, SampleKeyCount(eType))),
                        SampleKeyCount(eType), eType);
    return spData;
}

} // namespace

NiRefPtr<NiObject> MakeSampleQuaternionInterpolator(NiRotData* pkData, const NiQuaternion& kPose) {
    NiRefPtr<NiQuaternionInterpolator> spFiller = new QuaternionInterpolatorFiller(pkData, kPose);
    // The clone is put into a smart pointer before spFiller goes out of scope and releases the
    // filler, so the result does not depend on the helper object.
    return NiRefPtr<NiObject>(spFiller->Clone());
}

// The order of this list is part of its behaviour: AcceptedItems walks it from the front and takes
// the first interpolators a blend accepts. Inserting or moving an entry can therefore change the
// contents of the blend samples, although their labels stay the same.
std::vector<KeyDataSample> KeyInterpolatorSamples() {
    const K::KeyType aeFloat[] = {K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY};
    const K::KeyType aeRot[] = {K::LINKEY, K::BEZKEY, K::TCBKEY, K::EULERKEY, K::STEPKEY};
    const K::KeyType aeColor[] = {K::LINKEY, K::STEPKEY};
    std::vector<KeyDataSample> kCases;
    for (K::KeyType eType : aeFloat) {
        const std::string kType = std::to_string(eType);
        kCases.push_back({"NiFloatInterpolator keys " + kType, [=] {
                              return NiRefPtr<NiObject>(new NiFloatInterpolator(
                                  MakeSampleData<NiFloatData, NiFloatKey>(K::FLOATKEY, eType)));
                          }});
        kCases.push_back({"NiPoint3Interpolator keys " + kType, [=] {
                              return NiRefPtr<NiObject>(new NiPoint3Interpolator(
                                  MakeSampleData<NiPosData, NiPosKey>(K::POSKEY, eType)));
                          }});
    }
    for (K::KeyType eType : aeRot) {
        kCases.push_back({"NiQuaternionInterpolator keys " + std::to_string(eType), [=] {
                              // The data comes back in a temporary smart pointer that lives until
                              // the full expression ends, so the raw pointer passed on remains
                              // valid for the whole call.
                              return MakeSampleQuaternionInterpolator(
                                  MakeSampleData<NiRotData, NiRotKey>(K::ROTKEY, eType),
                                  NiInterpolator::INVALID_QUATERNION);
                          }});
    }
    for (K::KeyType eType : aeColor) {
        kCases.push_back({"NiColorInterpolator keys " + std::to_string(eType), [=] {
                              return NiRefPtr<NiObject>(new NiColorInterpolator(
                                  MakeSampleData<NiColorData, NiColorKey>(K::COLORKEY, eType)));
                          }});
    }
    kCases.push_back({"NiBoolInterpolator keys 5", [] {
                          return NiRefPtr<NiObject>(new NiBoolInterpolator(
                              MakeSampleData<NiBoolData, NiBoolKey>(K::BOOLKEY, K::STEPKEY)));
                      }});
    kCases.push_back({"NiBoolTimelineInterpolator keys 5", [] {
                          return NiRefPtr<NiObject>(new NiBoolTimelineInterpolator(
                              MakeSampleData<NiBoolData, NiBoolKey>(K::BOOLKEY, K::STEPKEY)));
                      }});
    // Constant poses, and the default state without keys or pose.
    kCases.push_back({"NiFloatInterpolator pose",
                      [] { return NiRefPtr<NiObject>(new NiFloatInterpolator(2.5f)); }});
    kCases.push_back(
        {"NiPoint3Interpolator pose",
         [] { return NiRefPtr<NiObject>(new NiPoint3Interpolator(NiPoint3(1.0f, -2.0f, 0.5f))); }});
    // The components are all 0.5 in size, so the squares add up to 1 and the pose is a unit
    // quaternion. The null data pointer leaves the pose as the source of the value.
    kCases.push_back({"NiQuaternionInterpolator pose", [] {
                          return MakeSampleQuaternionInterpolator(
                              nullptr, NiQuaternion(0.5f, 0.5f, -0.5f, 0.5f));
                      }});
    kCases.push_back({"NiColorInterpolator pose", [] {
                          return NiRefPtr<NiObject>(
                              new NiColorInterpolator(NiColorRGBA(0.25f, 0.5f, 0.75f, 1.0f)));
                      }});
    kCases.push_back({"NiBoolInterpolator pose",
                      [] { return NiRefPtr<NiObject>(new NiBoolInterpolator(std::uint8_t{1})); }});
    // The default-constructed objects get neither data nor a pose, which makes them the
    // counterpart to the pose and key samples of the same classes.
    kCases.push_back(
        {"NiFloatInterpolator empty", [] { return NiRefPtr<NiObject>(new NiFloatInterpolator); }});
    kCases.push_back({"NiPoint3Interpolator empty",
                      [] { return NiRefPtr<NiObject>(new NiPoint3Interpolator); }});
    kCases.push_back({"NiQuaternionInterpolator empty",
                      [] { return NiRefPtr<NiObject>(new NiQuaternionInterpolator); }});
    kCases.push_back(
        {"NiColorInterpolator empty", [] { return NiRefPtr<NiObject>(new NiColorInterpolator); }});
    kCases.push_back(
        {"NiBoolInterpolator empty", [] { return NiRefPtr<NiObject>(new NiBoolInterpolator); }});
    kCases.push_back({"NiBoolTimelineInterpolator empty",
                      [] { return NiRefPtr<NiObject>(new NiBoolTimelineInterpolator); }});
    return kCases;
}

// ---- transform interpolators ----------------------------------------------------------------

std::vector<KeyDataSample> TransformInterpolatorSamples() {
    std::vector<KeyDataSample> kCases;
    for (const KeyDataSample& kData : KeyDataSamples()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The trailing space in the prefix belongs to the label format built in
        // KeyDataSamples; if one changes without the other, this loop adds nothing and reports no
        // error.
        if (kData.m_kLabel.rfind("NiTransformData ", 0) != 0) {
            continue;
        }
        // Copies just the maker out of the entry, because the list being walked is a temporary
        // that is gone when the new maker is finally called.
        const auto fnMakeData = kData.m_fnMake;
        kCases.push_back({"NiTransformInterpolator over " + kData.m_kLabel, [=] {
                              // Held in a local smart pointer so that the data object is alive
                              // while the cast pointer is handed to the interpolator's
                              // constructor.
                              NiRefPtr<NiObject> spData = fnMakeData();
                              return NiRefPtr<NiObject>(new NiTransformInterpolator(
                                  NiDynamicCast<NiTransformData>(spData)));
                          }});
    }
    // A unit quaternion for a turn of 0.6 radians about y, since the argument is the half angle
    // 0.3. It is shared by the full poses below and copied into their makers.
    const NiQuaternion kRotate(std::cos(0.3f), 0.0f, std::sin(0.3f), 0.0f);
    kCases.push_back({"NiTransformInterpolator pose only", [=] {
                          return NiRefPtr<NiObject>(new NiTransformInterpolator(
                              NiQuatTransform(NiPoint3(1.0f, 2.0f, 3.0f), kRotate, 2.0f)));
                      }});
    kCases.push_back({"NiTransformInterpolator without anything",
                      [] { return NiRefPtr<NiObject>(new NiTransformInterpolator); }});
    kCases.push_back(
        {"NiTransformInterpolator partly posed", [] {
             NiTransformDataPtr spData = new NiTransformData;
             spData->ReplaceRotKeys(static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, K::TCBKEY, 3)),
                                    3, K::TCBKEY);
             NiRefPtr<NiTransformInterpolator> spInterp = new NiTransformInterpolator(spData);
             // Mixes sources within one interpolator: rotation comes with keys, translation comes
             // from the pose, and scale has neither. The rotation and scale of kPose are left as
             // its default constructor sets them.
             NiQuatTransform kPose;
             kPose.SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
             spInterp->SetPoseValue(kPose);
             return NiRefPtr<NiObject>(spInterp);
         }});
    // The data object exists but has no keys, which differs from having no data at all. The pose
    // is set after construction and covers translation, rotation and scale.
    kCases.push_back({"NiTransformInterpolator posed over empty data", [=] {
                          NiRefPtr<NiTransformInterpolator> spInterp =
                              new NiTransformInterpolator(new NiTransformData);
                          spInterp->SetPoseValue(
                              NiQuatTransform(NiPoint3(-1.0f, 0.5f, 4.0f), kRotate, 0.5f));
                          return NiRefPtr<NiObject>(spInterp);
                      }});
    return kCases;
}

// ---- blend interpolators --------------------------------------------------------------------

namespace {

// The item interpolators a blend of pkBlend's kind accepts, from the key-based and transform
// interpolator samples, up to uiCount of them.
std::vector<NiRefPtr<NiInterpolator>> AcceptedItems(NiBlendInterpolator* pkBlend,
                                                    std::size_t uiCount) {
    std::vector<NiRefPtr<NiInterpolator>> kItems;
    std::vector<KeyDataSample> kPool = KeyInterpolatorSamples();
    // Transform samples go behind the key-based ones, so a blend that accepts both kinds fills up
    // from the key-based samples first.
    for (const KeyDataSample& kSample : TransformInterpolatorSamples()) {
        kPool.push_back(kSample);
    }
    for (const KeyDataSample& kSample : kPool) {
        // Tested before the maker runs, so a count of 0 builds no interpolator at all and no
        // surplus object is made once the list is full. Since the list grows by one at a time,
        // testing for equality is enough. If the pool runs out first, the result is shorter than
        // uiCount.
        if (kItems.size() == uiCount) {
            break;
        }
        NiRefPtr<NiObject> spObject = kSample.m_fnMake();
        NiInterpolator* pkInterp = NiDynamicCast<NiInterpolator>(static_cast<NiObject*>(spObject));
        if (pkBlend->AcceptsInterpolator(pkInterp)) {
            // The vector takes its own reference here. A rejected interpolator is released when
            // spObject goes out of scope at the end of the pass.
            kItems.emplace_back(pkInterp);
        }
    }
    return kItems;
}

// UpdateEveryKind
//   Asks the blend for every kind of value once, so that its weights are normalised.
void UpdateEveryKind(NiInterpolator* pkInterp, float fTime) {
    NiQuatTransform kTransform;
    NiQuaternion kQuat;
    NiPoint3 kPoint;
    float fValue = 0.0f;
    NiColorRGBA kColor;
    bool bValue = false;
    // The six results and the return values are dropped; the calls matter for what they change
    // inside the interpolator. Asking for every kind lets one helper serve all blend classes
    // without knowing which kind a given blend produces.
    pkInterp->UpdateTransform(fTime, nullptr, kTransform);
    pkInterp->UpdateQuaternion(fTime, nullptr, kQuat);
    pkInterp->UpdatePoint3(fTime, nullptr, kPoint);
    pkInterp->UpdateFloat(fTime, nullptr, fValue);
    pkInterp->UpdateColor(fTime, nullptr, kColor);
    pkInterp->UpdateBool(fTime, nullptr, bValue);
}

// One way of filling a blend: how many items, and the settings.
struct BlendFill {
    // The labels point to string literals, so copies of this struct held by the makers keep valid
    // text.
    const char* m_pcLabel;
    // Must not exceed 3, the length of the weight, priority and ease tables in
    // BlendInterpolatorSamples, which are indexed by item without a bounds check.
    std::size_t m_uiItems;
    bool m_bManagerControlled;
    bool m_bOnlyUseHighestWeight;
};

} // namespace

// Crosses six blend classes with five fills, which gives 30 samples, and adds one nested blend at
// the end.
std::vector<KeyDataSample> BlendInterpolatorSamples() {
    struct BlendClass {
        const char* m_pcName;
        NiBlendInterpolator* (*m_pfnMake)();
    };
    // The lambdas state the base pointer as their return type. Without that, each would return its
    // own class pointer and would not convert to the common function pointer type.
    const BlendClass akClasses[] = {
        {"NiBlendTransformInterpolator",
         []() -> NiBlendInterpolator* { return new NiBlendTransformInterpolator; }},
        {"NiBlendQuaternionInterpolator",
         []() -> NiBlendInterpolator* { return new NiBlendQuaternionInterpolator; }},
        {"NiBlendPoint3Interpolator",
         []() -> NiBlendInterpolator* { return new NiBlendPoint3Interpolator; }},
        {"NiBlendFloatInterpolator",
         []() -> NiBlendInterpolator* { return new NiBlendFloatInterpolator; }},
        {"NiBlendColorInterpolator",
         []() -> NiBlendInterpolator* { return new NiBlendColorInterpolator; }},
        {"NiBlendBoolInterpolator",
         []() -> NiBlendInterpolator* { return new NiBlendBoolInterpolator; }},
    };
    const BlendFill akFills[] = {
        {"empty", 0, false, false},
        {"single", 1, false, false},
        {"blended", 3, false, false},
        {"highest weight", 2, false, true},
        {"manager-controlled", 2, true, false},
    };
    // The three tables are read in step, one column per item. Items 0 and 2 share priority 2 while
    // item 1 sits below them, so the blended fill has both a tie and a lower rank. Even multiplied
    // by its ease, the smallest weight is 0.25 * 0.75 = 0.1875, above the threshold of 0.1 set
    // below.
    const float afWeights[] = {1.0f, 0.5f, 0.25f};
    const std::int8_t acPriorities[] = {2, 1, 2};
    const float afEases[] = {1.0f, 0.5f, 0.75f};

    std::vector<KeyDataSample> kCases;
    for (const BlendClass& kClass : akClasses) {
        for (const BlendFill& kFill : akFills) {
            const auto pfnMake = kClass.m_pfnMake;
            kCases.push_back({std::string(kClass.m_pcName) + " " + kFill.m_pcLabel, [=] {
                                  // kFill is a reference in the loop, but capturing by copy stores
                                  // the struct itself, so the maker does not refer back to the
                                  // local tables.
                                  NiRefPtr<NiBlendInterpolator> spBlend = pfnMake();
                                  spBlend->SetManagerControlled(kFill.m_bManagerControlled);
                                  spBlend->SetOnlyUseHighestWeight(kFill.m_bOnlyUseHighestWeight);
                                  spBlend->SetWeightThreshold(0.1f);
                                  std::uint8_t ucSlot = 0;
                                  // The item list is built once, while the blend is still empty,
                                  // and the temporary vector stays alive for the whole loop.
                                  for (const NiRefPtr<NiInterpolator>& spItem :
                                       AcceptedItems(spBlend, kFill.m_uiItems)) {
                                      // The blend chooses the index and returns it. It is kept
                                      // apart from ucSlot, which only selects the table column, so
                                      // the time below goes to the item just added wherever the
                                      // blend placed it.
                                      const std::uint8_t ucIndex = spBlend->AddBlendItem(
                                          spItem, afWeights[ucSlot], acPriorities[ucSlot],
                                          afEases[ucSlot]);
                                      // Gives the items different times: 0, 0.25 and 0.5.
                                      spBlend->SetTime(0.25f * static_cast<float>(ucSlot), ucIndex);
                                      ucSlot++;
                                  }
                                  // Comes after the last item, so that the normalised weights
                                  // cover the complete set. With the empty fill the blend is
                                  // updated without items.
                                  UpdateEveryKind(spBlend, 0.25f);
                                  return NiRefPtr<NiObject>(spBlend);
                              }});
        }
    }
    // A blend used as an item of another blend. The inner items are equal in weight, priority and
    // ease, so neither outranks the other. In the outer blend the inner one has the higher
    // priority but an ease of only 0.5, against a lower-priority constant with full ease. Only the
    // outer blend is updated directly.
    kCases.push_back({"NiBlendFloatInterpolator nested", [] {
                          NiRefPtr<NiBlendFloatInterpolator> spInner =
                              new NiBlendFloatInterpolator(false, 0.0f, 2);
                          spInner->AddBlendItem(new NiFloatInterpolator(1.0f), 1.0f, 0, 1.0f);
                          spInner->AddBlendItem(new NiFloatInterpolator(3.0f), 1.0f, 0, 1.0f);
                          NiRefPtr<NiBlendFloatInterpolator> spOuter =
                              new NiBlendFloatInterpolator(false, 0.0f, 2);
                          spOuter->AddBlendItem(spInner, 1.0f, 1, 0.5f);
                          spOuter->AddBlendItem(new NiFloatInterpolator(-2.0f), 1.0f, 0, 1.0f);
                          UpdateEveryKind(spOuter, 0.0f);
                          return NiRefPtr<NiObject>(spOuter);
                      }});
    return kCases;
}

// ---- path interpolators ---------------------------------------------------------------------

namespace {

// PathSample
//   One path interpolator: the path of ePath (uiNumPath sample keys; 0 keys or, with bNoPath,
//   no data), percent keys of ePercent rising from 0 to 1 over [0, 1], and the settings.
struct PathSample {
    const char* m_pcLabel;
    K::KeyType m_ePath;
    // Ignored when m_bNoPath is set. Zero without that flag means a data object that exists but
    // holds no keys, which is a separate case from a null path.
    std::uint32_t m_uiNumPath;
    K::KeyType m_ePercent;
    std::uint16_t m_usFlags;
    std::int16_t m_sAxis;
    float m_fSmoothing;
    bool m_bNoPath;
};

// Builds the path, then the percent keys, then the interpolator with its settings. spPath stays
// null when the sample asks for no path data, and the interpolator is constructed with that null.
NiRefPtr<NiObject> MakePathSample(const PathSample& kSample) {
    NiPosDataPtr spPath;
    if (!kSample.m_bNoPath) {
        spPath = new NiPosData;
        if (kSample.m_uiNumPath > 0) {
            spPath->ReplaceKeys(static_cast<NiPosKey*>(MakeSampleKeys(K::POSKEY, kSample.m_ePath,
                                                                      kSample.m_uiNumPath)),
                                kSample.m_uiNumPath, kSample.m_ePath);
        }
    }
    NiFloatDataPtr spPercent = new NiFloatData;
    const std::uint32_t uiNumPercent = 3;
    auto* pkPercent =
        static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, kSample.m_ePercent, uiNumPercent));
    const std::uint8_t ucSize = K::GetKeySize(K::FLOATKEY, kSample.m_ePercent);
    for (std::uint32_t ui = 0; ui < uiNumPercent; ui++) {
        auto* pkKey = static_cast<NiFloatKey*>(K::GetKeyAt(pkPercent, ui, ucSize));
        // Replaces the value from FillKey but keeps its time. The times are already 0, 0.5 and 1,
        // so at the three keys the percentage equals the time. Bezier tangents and TCB parameters
        // also keep their numbers from FillKey, so the course between keys depends on the key
        // type.
        pkKey->m_fValue = 0.5f * static_cast<float>(ui);
    }
    const K::Operations& kOps = K::GetOperations(K::FLOATKEY, kSample.m_ePercent);
    // MakeSampleKeys derived its values from the old numbers 1.5, -3.0 and 4.5. They have to be
    // computed again from the new values before the keys are handed over.
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(pkPercent, uiNumPercent, ucSize);
    }
    spPercent->ReplaceKeys(pkPercent, uiNumPercent, kSample.m_ePercent);

    NiPathInterpolatorPtr spInterp = new NiPathInterpolator(spPath, spPercent);
    spInterp->SetFlags(kSample.m_usFlags);
    spInterp->SetFollowAxis(kSample.m_sAxis);
    spInterp->SetSmoothing(kSample.m_fSmoothing);
    spInterp->SetMaxBankAngle(0.5f);
    // Axis 1 banks the other way, so both directions occur among the samples.
    spInterp->SetBankDirection(kSample.m_sAxis == 1 ? -1 : 1);
    // A load makes the table at once with constant velocity; so does the sample.
    if (kSample.m_usFlags & NiPathInterpolator::CONSTANT_VELOCITY) {
        // Done last, after the path, flags and other settings are in place, so the table is made
        // from the finished interpolator.
        spInterp->UpdateArcLengths();
    }
    return NiRefPtr<NiObject>(spInterp);
}

} // namespace

std::vector<KeyDataSample> PathInterpolatorSamples() {
    using P = NiPathInterpolator;
    const std::uint16_t usStale = P::DEFAULT_FLAGS;
    const auto usAll = static_cast<std::uint16_t>(0x7F);
    // Spelled out in full instead of being added to DEFAULT_FLAGS as in the rows that use usStale,
    // so a change of the default does not reach the closed-curve sample.
    const auto usClosed =
        static_cast<std::uint16_t>(P::ARC_LENGTHS_STALE | P::CURVE_FRAME | P::FOLLOW | P::BANK);
    // The columns follow the field order of PathSample. In the last two rows the path key type is
    // only a placeholder, because no path keys are made for them, while their percent keys are
    // still built.
    const PathSample akSamples[] = {
        {"linear path", K::LINKEY, 3, K::LINKEY, usStale, 0, 0.0f, false},
        {"linear path, follow y", K::LINKEY, 3, K::LINKEY,
         static_cast<std::uint16_t>(usStale | P::FOLLOW), 1, 0.0f, false},
        {"Bezier path, everything", K::BEZKEY, 4, K::BEZKEY, usAll, 2, 0.25f, false},
        {"TCB path, closed curve frame", K::TCBKEY, 4, K::TCBKEY, usClosed, 0, 0.3f, false},
        {"TCB path, constant velocity", K::TCBKEY, 3, K::LINKEY,
         static_cast<std::uint16_t>(usStale | P::CONSTANT_VELOCITY | P::FOLLOW | P::FLIP), 1, 0.0f,
         false},
        {"step path", K::STEPKEY, 3, K::STEPKEY,
         static_cast<std::uint16_t>(usStale | P::FOLLOW | P::BANK), 0, 0.0f, false},
        {"one path key", K::LINKEY, 1, K::TCBKEY,
         static_cast<std::uint16_t>(usStale | P::CONSTANT_VELOCITY | P::FOLLOW), 0, 0.0f, false},
        {"path data without keys", K::LINKEY, 0, K::LINKEY, usAll, 0, 0.0f, false},
        {"no path data", K::LINKEY, 0, K::LINKEY, usStale, 0, 0.0f, true},
    };
    std::vector<KeyDataSample> kCases;
    for (const PathSample& kSample : akSamples) {
        // Copies the row into the maker, as the table is local to this function.
        kCases.push_back({std::string("NiPathInterpolator ") + kSample.m_pcLabel,
                          [=] { return MakePathSample(kSample); }});
    }
    return kCases;
}

// Puts a head and a target node side by side under one root and attaches a look-at controller to
// the head. Only the root is returned, so the other objects are reached through it. Without
// bLookAt the target node is still in the scene, but the controller has no object to look at.
NiRefPtr<NiObject> MakeLookAtScene(std::uint16_t usAxis, bool bFlip, bool bLookAt) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Root");
    NiNode* pkHead = new NiNode;
    pkHead->SetName("Head");
    pkHead->SetTranslate(1.0f, 0.0f, 0.0f);
    spRoot->AttachChild(pkHead);
    NiNode* pkTarget = new NiNode;
    pkTarget->SetName("Target");
    pkTarget->SetTranslate(0.0f, 5.0f, 5.0f);
    spRoot->AttachChild(pkTarget);
    NiLookAtController* pkController = new NiLookAtController;
    pkController->SetAxis(usAxis);
    pkController->SetFlip(bFlip);
    pkController->SetLookAt(bLookAt ? pkTarget : nullptr);
    // Two meanings of target meet here: SetTarget names the object the controller acts on, the
    // head, while the node called Target is what the head looks at and was given to SetLookAt.
    pkController->SetTarget(pkHead);
    return NiRefPtr<NiObject>(spRoot);
}

// Three axes, each unflipped and flipped, give six interpolators and six controller scenes. Four
// interpolators with sub-interpolators and two cases without a look-at object or name follow, 18
// samples in total.
std::vector<KeyDataSample> LookAtSamples() {
    std::vector<KeyDataSample> kCases;
    for (std::uint16_t usAxis = 0; usAxis < 3; usAxis++) {
        for (bool bFlip : {false, true}) {
            const std::string kLabel =
                " axis " + std::to_string(usAxis) + (bFlip ? " flipped" : "");
            kCases.push_back({"NiLookAtInterpolator" + kLabel, [=] {
                                  // The look-at object is passed as null and identified by name
                                  // alone. The name is the one MakeLookAtScene gives its target
                                  // node, so the two must be changed together.
                                  NiLookAtInterpolatorPtr spInterp =
                                      new NiLookAtInterpolator(nullptr, usAxis, bFlip);
                                  spInterp->SetLookAtName("Target");
                                  return NiRefPtr<NiObject>(spInterp);
                              }});
            kCases.push_back(
                {"NiLookAtController" + kLabel, [=] { return MakeLookAtScene(usAxis, bFlip); }});
        }
    }
    for (K::KeyType eType : {K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY}) {
        kCases.push_back({"NiLookAtInterpolator sub-interpolators " + std::to_string(eType), [=] {
                              NiLookAtInterpolatorPtr spInterp =
                                  new NiLookAtInterpolator(nullptr, 2, true);
                              spInterp->SetLookAtName("Target");
                              // Translation and roll use keys of the type under test, while scale
                              // is a constant 1.5, so keyed and constant sub-interpolators occur
                              // in the same object.
                              spInterp->SetTranslateInterpolator(new NiPoint3Interpolator(
                                  MakeSampleData<NiPosData, NiPosKey>(K::POSKEY, eType)));
                              spInterp->SetRollInterpolator(new NiFloatInterpolator(
                                  MakeSampleData<NiFloatData, NiFloatKey>(K::FLOATKEY, eType)));
                              spInterp->SetScaleInterpolator(new NiFloatInterpolator(1.5f));
                              return NiRefPtr<NiObject>(spInterp);
                          }});
    }
    kCases.push_back({"NiLookAtInterpolator nameless",
                      [] { return NiRefPtr<NiObject>(new NiLookAtInterpolator); }});
    kCases.push_back(
        {"NiLookAtController without look-at", [] { return MakeLookAtScene(0, false, false); }});
    return kCases;
}

// The number of keys comes from kTimes. kValues must be at least as long, since it is indexed
// without a check; extra values are ignored. Times {0, 2} with values {1, 5} give two keys, (0, 1)
// and (2, 5). Times are stored in the order given, without sorting.
NiFloatKey* MakeLinearFloatKeys(const std::vector<float>& kTimes,
                                const std::vector<float>& kValues) {
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY).NewArray(uiNum);
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        auto* pkKey = static_cast<NiFloatKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = kTimes[ui];
        pkKey->m_fValue = kValues[ui];
    }
    return static_cast<NiFloatKey*>(pkKeys);
}

// Follows the same rules as MakeLinearFloatKeys, with points as values: kTimes sets the count and
// kPoints must cover it. No derived values are computed for these linear keys.
NiPosKey* MakeLinearPosKeys(const std::vector<float>& kTimes,
                            const std::vector<NiPoint3>& kPoints) {
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::POSKEY, NiKeyLibrary::LINKEY).NewArray(uiNum);
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::POSKEY, NiKeyLibrary::LINKEY);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        auto* pkKey = static_cast<NiPosKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = kTimes[ui];
        pkKey->m_kPos = kPoints[ui];
    }
    return static_cast<NiPosKey*>(pkKeys);
}

// Returns a new reference-counted object as a raw pointer without holding a reference to it, so
// the caller should place it in a smart pointer or pass it straight to an owner.
NiFloatData* MakeLinearFloatData(const std::vector<float>& kTimes,
                                 const std::vector<float>& kValues) {
    NiFloatData* pkData = new NiFloatData;
    pkData->ReplaceKeys(MakeLinearFloatKeys(kTimes, kValues),
                        static_cast<std::uint32_t>(kTimes.size()), NiKeyLibrary::LINKEY);
    return pkData;
}

NiPosData* MakeLinearPosData(const std::vector<float>& kTimes,
                             const std::vector<NiPoint3>& kPoints) {
    NiPosData* pkData = new NiPosData;
    // The count is taken from kTimes again because the key array does not carry its own length; it
    // must match the count used inside MakeLinearPosKeys.
    pkData->ReplaceKeys(MakeLinearPosKeys(kTimes, kPoints),
                        static_cast<std::uint32_t>(kTimes.size()), NiKeyLibrary::LINKEY);
    return pkData;
}

// Makes the keys and the data object in one go, as there is no separate helper for color keys.
// kColors must have at least as many entries as kTimes, and ownership of the result works as in
// MakeLinearFloatData.
NiColorData* MakeLinearColorData(const std::vector<float>& kTimes,
                                 const std::vector<NiColorRGBA>& kColors) {
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::COLORKEY, NiKeyLibrary::LINKEY).NewArray(uiNum);
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::COLORKEY, NiKeyLibrary::LINKEY);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        auto* pkKey = static_cast<NiColorKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = kTimes[ui];
        pkKey->m_kColor = kColors[ui];
    }
    NiColorData* pkData = new NiColorData;
    pkData->ReplaceKeys(static_cast<NiColorKey*>(pkKeys), uiNum, NiKeyLibrary::LINKEY);
    return pkData;
}

// Uses step keys, the type the bool samples above use as well. As in the linear helpers, kTimes
// sets the number of keys and kValues must be at least that long.
NiBoolData* MakeStepBoolData(const std::vector<float>& kTimes, const std::vector<bool>& kValues) {
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::BOOLKEY, NiKeyLibrary::STEPKEY).NewArray(uiNum);
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::BOOLKEY, NiKeyLibrary::STEPKEY);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        auto* pkKey = static_cast<NiBoolKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = kTimes[ui];
        pkKey->m_bBool = kValues[ui];
    }
    NiBoolData* pkData = new NiBoolData;
    pkData->ReplaceKeys(static_cast<NiBoolKey*>(pkKeys), uiNum, NiKeyLibrary::STEPKEY);
    return pkData;
}
