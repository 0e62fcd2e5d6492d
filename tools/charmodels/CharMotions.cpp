/*
 * Turns a sequence id and an actor kind into a keyframe sequence for the written character models.
 * KindOf sorts the id into a Kind, MotionOf gives that Kind its length, cycle type, timed poses
 * and text keys, and BuildCharSequence converts the poses into one channel per bone. Look
 * sequences take a shorter path and set the head alone. No state is kept between calls, so
 * CharSequenceLength can run the first two steps again and get the length that the built sequence
 * has. A new action needs its id sorted in KindOf and its Kind handled in MotionOf.
 */
#include "tools/charmodels/CharMotions.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiQuatTransform.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/math/NiQuaternion.h"
#include "tools/animdata/AnimationSamples.h"

// KindOf reads these ids as idle, greeting and turn for the creation actor only; for a game actor
// 102010 falls in the seated idle's range.
const std::uint32_t kCharCreatePoseIds[kCharCreatePoseCount] = {102010, 102020, 102030};

std::vector<std::uint32_t> CharSelectPoseIds(std::uint32_t line, std::uint8_t gender) {
    std::vector<std::uint32_t> ids;
    const std::uint32_t base = (line + 1) * 10000000 + (gender == 0 ? 200000 : 100000);
    for (std::uint32_t slot = 0; slot < 5; slot++) {
        // KindOf reads these last digits back with id % 1000, so the two must change together: 10
        // waits, 20 is picked, 30 is after the pick.
        for (std::uint32_t pose : {10u, 20u, 30u}) {
            ids.push_back(base + slot * 1000 + pose);
        }
    }
    return ids;
}

namespace {

constexpr float kPi = 3.14159265f;

// A pose of the keyed bones: the figure's offset and turn, and the joints' angles in radians
// (pitch about x, the thighs and arms swinging forward for negative values; roll about y; yaw
// about z; "out" lifts an arm sideways away from the body).
struct Pose {
    // An offset in model units, keyed as the translation of "Bip01"; the other fields become
    // rotations only.
    NiPoint3 root = NiPoint3(0.0f, 0.0f, 0.0f);
    float rootPitch = 0.0f;
    float rootYaw = 0.0f;
    float spinePitch = 0.0f;
    float spineRoll = 0.0f;
    float spineYaw = 0.0f;
    float lThigh = 0.0f;
    float rThigh = 0.0f;
    float lArm = 0.0f;
    float rArm = 0.0f;
    // Positive means outward for both arms; BuildCharSequence negates the right one when it makes
    // the rotation. That lets Attack mirror a swing by swapping the values without changing signs.
    // The default keeps the arms slightly off the body in any pose that doesn't set them.
    float lOut = 0.1f;
    float rOut = 0.1f;
};

struct TextKey {
    float time;
    const char* text;
};

// Unless head is set, poses must hold at least one entry, because Channel reads the first
// rotation. Pose times are in seconds, ascend, start at 0 and end at length. A looping motion
// starts and ends on the same pose, so it doesn't jump when it wraps.
struct Motion {
    float length = 1.0f;
    // Motions meant to play once set CLAMP, which holds the last pose after the end.
    NiTimeController::CycleType cycle = NiTimeController::LOOP;
    std::vector<std::pair<float, Pose>> poses;
    // Only the keys inside the motion, in ascending time; BuildCharSequence adds "start" and "end"
    // around them.
    std::vector<TextKey> keys;
    // Look sequences key the head alone: its yaw and pitch.
    bool head = false;
    float headYaw = 0.0f;
    float headPitch = 0.0f;
};

// MotionOf switches over these without a default, so a value without a case there would come out
// as a Motion with no poses.
enum class Kind {
    HOLD,
    IDLE,
    SEATED_IDLE,
    RANDOM_IDLE,
    WALK,
    RUN,
    LOOK,
    ATTACK,
    HIT,
    CRITICAL_HIT,
    DEATH,
    CAST,
    SIT_DOWN,
    STAND_UP,
    JUMP_START,
    JUMP_AIR,
    JUMP_LAND,
    WAVE,
    BOW,
    DANCE,
    COLLECT,
    PRODUCE,
    FLAG,
    RESTART,
    METAMORPHOSIS,
    UN_METAMORPHOSIS,
    BIRD_IDLE,
    SELECT_WAIT,
    SELECT_PICKED,
    SELECT_AFTER,
    GREETING,
    TURN,
};

// Goes from the most particular ids to the broadest: creation poses, character-select poses, named
// actions, then whole families by the id's hundred thousands. An id that no step knows becomes
// HOLD, so every id has a motion.
Kind KindOf(std::uint32_t id, CharActorKind actor) {
    // Must come before the family switch, which would read 102010, 102020 and 102030 as family
    // 100000, variant 2000, the seated idle. Other ids of a creation actor go on through the
    // common steps.
    if (actor == CharActorKind::CHAR_CREATE) {
        switch (id) {
        case 102010:
            return Kind::IDLE;
        case 102020:
            return Kind::GREETING;
        case 102030:
            return Kind::TURN;
        default:
            break;
        }
    }
    // Line, gender and slot are ignored here, so all five slots of every line share three motions:
    // 10203020 % 1000 is 20, the picked pose.
    if (id >= 10000000) {
        switch (id % 1000) {
        case 20:
            return Kind::SELECT_PICKED;
        case 30:
            return Kind::SELECT_AFTER;
        default:
            return Kind::SELECT_WAIT;
        }
    }
    switch (id) {
    case kMetamorphosisId:
        return Kind::METAMORPHOSIS;
    case kUnMetamorphosisId:
        return Kind::UN_METAMORPHOSIS;
    case kBirdIdleId:
        return Kind::BIRD_IDLE;
    case kWaveEmoteId:
        return Kind::WAVE;
    case kBowEmoteId:
        return Kind::BOW;
    case kDanceEmoteId:
        return Kind::DANCE;
    case kCollectActionId:
        return Kind::COLLECT;
    case kProduceActionId:
        return Kind::PRODUCE;
    case kFlagActionId:
        return Kind::FLAG;
    case kRestartActionId:
        return Kind::RESTART;
    case kJumpStandStartId:
    case kJumpRunStartId:
        return Kind::JUMP_START;
    case kJumpInAirId:
        return Kind::JUMP_AIR;
    case kJumpStandLandId:
    case kJumpRunLandId:
        return Kind::JUMP_LAND;
    case 906020:
        return Kind::SIT_DOWN;
    case 906030:
        return Kind::STAND_UP;
    default:
        break;
    }
    // For 301540 the family is 300000 and the variant 1500. The last two digits drop out, so an id
    // with a weapon offset moves just like the plain id.
    const std::uint32_t family = id / 100000 * 100000;
    const std::uint32_t variant = id / 100 * 100 - family;
    switch (family) {
    case 100000:
        if (variant == 2000) {
            // A monster stands in its second idle; a player sits in it.
            return actor == CharActorKind::CREATURE ? Kind::IDLE : Kind::SEATED_IDLE;
        }
        // 101000 is a plain idle, while 103000, 104000 and 105000 are the random ones that
        // MotionOf tells apart again by variant.
        return variant >= 3000 && variant <= 5000 ? Kind::RANDOM_IDLE : Kind::IDLE;
    case 200000:
        if (actor == CharActorKind::CREATURE && (variant == 3000 || variant == 4000)) {
            // The special mount's one sequence for every pace, and its second form.
            return Kind::RUN;
        }
        // What is neither walk (201000) nor run (202000) is a look; 203010 to 203040 all have
        // variant 3000 here, so MotionOf needs the full id to find the direction.
        return variant == 1000 ? Kind::WALK : variant == 2000 ? Kind::RUN : Kind::LOOK;
    case 300000:
        return Kind::ATTACK;
    case 400000:
        return variant == 2000 ? Kind::CRITICAL_HIT : Kind::HIT;
    case 500000:
        return Kind::DEATH;
    case 600000:
    case 700000:
        return Kind::CAST;
    default:
        return Kind::HOLD;
    }
}

// The attack swings: the right arm from raised to struck, or the left for the half variants;
// a sweep; a thrust; a leaping strike and a spin.
Motion Attack(std::uint32_t variant) {
    Motion motion;
    motion.cycle = NiTimeController::CLAMP;
    // These times are in seconds and don't scale with the length. At the default length of 1 the
    // two "Hit" keys fall on the two struck poses, at 0.4 and 0.7.
    motion.keys = {{0.25f, "AE00001"}, {0.35f, "SE00001"}, {0.4f, "Hit"},
                   {0.4f, "!0E0"},     {0.4f, "!0S0"},     {0.7f, "Hit"}};
    const bool left = variant == 1500 || variant == 2500 || variant == 3500;
    Pose raised;
    Pose struck;
    Pose back;
    switch (variant) {
    case 2000:
    case 2500:
        raised.spineYaw = 0.6f;
        raised.rArm = -1.4f;
        raised.rOut = 0.9f;
        struck.spineYaw = -0.6f;
        struck.rArm = -1.4f;
        struck.rOut = 0.2f;
        back.spineYaw = 0.3f;
        back.rArm = -1.0f;
        back.rOut = 0.8f;
        break;
    case 3000:
    case 3500:
        raised.spinePitch = -0.2f;
        raised.rArm = 0.5f;
        raised.lArm = 0.5f;
        struck.spinePitch = 0.35f;
        // Lunges towards -y, the figure's front; the hit reactions push the other way, towards +y.
        struck.root = NiPoint3(0.0f, -2.5f, 0.0f);
        struck.rArm = -1.6f;
        struck.lArm = -1.6f;
        struck.lThigh = 0.4f;
        struck.rThigh = -0.5f;
        back.rArm = -1.2f;
        back.lArm = -1.2f;
        break;
    case 7000:
        motion.length = 1.2f;
        raised.root = NiPoint3(0.0f, 0.0f, 5.0f);
        raised.rArm = -2.8f;
        raised.lThigh = -0.7f;
        raised.rThigh = -0.7f;
        struck.spinePitch = 0.5f;
        struck.rArm = -0.3f;
        back.rArm = -0.8f;
        break;
    case 8000:
        motion.length = 1.2f;
        raised.rootYaw = kPi * 0.5f;
        raised.rOut = 1.4f;
        raised.lOut = 1.4f;
        struck.rootYaw = kPi;
        struck.rOut = 1.4f;
        struck.lOut = 1.4f;
        back.rootYaw = kPi * 1.5f;
        back.rOut = 1.0f;
        back.lOut = 1.0f;
        break;
    default:
        raised.spinePitch = -0.15f;
        raised.rArm = -2.6f;
        struck.spinePitch = 0.3f;
        struck.rArm = -0.4f;
        struck.lThigh = 0.3f;
        struck.rThigh = -0.3f;
        back.rArm = -1.8f;
        break;
    }
    // Mirrors the upper body only: arm values change sides and the spine's yaw changes sign, while
    // the thighs stay. A thrust uses both arms alike, so 3500 comes out the same as 3000.
    if (left) {
        for (Pose* pose : {&raised, &struck, &back}) {
            std::swap(pose->lArm, pose->rArm);
            std::swap(pose->lOut, pose->rOut);
            pose->spineYaw = -pose->spineYaw;
        }
    }
    Pose end;
    // A full turn faces the same way as yaw 0, so the spin finishes facing as it began.
    if (variant == 8000) {
        end.rootYaw = 2.0f * kPi;
    }
    // Pose times are fractions of the length: at 1.2 seconds the raised pose falls at 0.36 and the
    // first struck pose at 0.48. The struck pose is used twice, giving two blows with a draw back
    // between them.
    const float l = motion.length;
    motion.poses = {{0.0f, Pose()},   {0.3f * l, raised}, {0.4f * l, struck},
                    {0.6f * l, back}, {0.7f * l, struck}, {l, end}};
    return motion;
}

// Poses a, b and c start neutral, and a case sets only the fields that differ. Most cases leave a
// untouched as the rest pose to start from and return to. The id matters only where one Kind
// covers several motions, such as the attacks, random idles and looks.
Motion MotionOf(Kind kind, std::uint32_t id) {
    const std::uint32_t family = id / 100000 * 100000;
    const std::uint32_t variant = id / 100 * 100 - family;
    Motion motion;
    Pose a;
    Pose b;
    Pose c;
    switch (kind) {
    case Kind::IDLE:
    case Kind::SELECT_WAIT:
        // Breathing: the arms drift out and back, the body sways.
        motion.length = 2.0f;
        b.root = NiPoint3(0.0f, 0.0f, -0.4f);
        b.spineRoll = 0.06f;
        b.spinePitch = 0.05f;
        b.lOut = 0.35f;
        b.rOut = 0.35f;
        b.lArm = -0.15f;
        motion.poses = {{0.0f, a}, {1.0f, b}, {2.0f, a}};
        break;
    case Kind::SEATED_IDLE:
        motion.length = 2.0f;
        // The same seat as pose b of SIT_DOWN and STAND_UP: 8 units down, thighs at -1.5, arms at
        // -0.7. Change them together, or the figure jumps between sitting down and sitting.
        a.root = NiPoint3(0.0f, 0.0f, -8.0f);
        a.lThigh = -1.5f;
        a.rThigh = -1.5f;
        a.lArm = -0.7f;
        a.rArm = -0.7f;
        b = a;
        b.spinePitch = 0.12f;
        b.lOut = 0.25f;
        motion.poses = {{0.0f, a}, {1.0f, b}, {2.0f, a}};
        break;
    case Kind::RANDOM_IDLE:
        // Stretching (103000), looking round with the upper body (104000), arms up (105000).
        motion.length = 2.0f;
        motion.cycle = NiTimeController::CLAMP;
        if (variant == 3000) {
            b.spinePitch = -0.3f;
            b.lOut = 1.2f;
            b.rOut = 1.2f;
        } else if (variant == 4000) {
            b.spineYaw = 0.7f;
            c.spineYaw = -0.7f;
        } else {
            b.lArm = -2.9f;
            b.rArm = -2.9f;
        }
        // Looking round swings from one side (b) to the other (c); the other two hold b from 0.7
        // to 1.4.
        motion.poses = {{0.0f, a}, {0.7f, b}, {1.4f, variant == 4000 ? c : b}, {2.0f, a}};
        break;
    case Kind::WALK:
        motion.length = 1.0f;
        a.lThigh = 0.45f;
        a.rThigh = -0.45f;
        a.lArm = -0.4f;
        a.rArm = 0.4f;
        a.spineYaw = 0.1f;
        // The passing pose between strides: the legs are together and the body is at its highest.
        // It is used twice in a cycle, between a and its mirror image c.
        b.root = NiPoint3(0.0f, 0.0f, 0.8f);
        c.lThigh = -0.45f;
        c.rThigh = 0.45f;
        c.lArm = 0.4f;
        c.rArm = -0.4f;
        c.spineYaw = -0.1f;
        motion.poses = {{0.0f, a}, {0.25f, b}, {0.5f, c}, {0.75f, b}, {1.0f, a}};
        break;
    case Kind::RUN:
        motion.length = 0.6f;
        a.spinePitch = 0.25f;
        a.lThigh = 0.8f;
        a.rThigh = -0.8f;
        a.lArm = -0.9f;
        a.rArm = 0.7f;
        b.spinePitch = 0.25f;
        b.root = NiPoint3(0.0f, 0.0f, 1.6f);
        // Copying a keeps the forward lean in the opposite stride; only the limbs are exchanged.
        c = a;
        std::swap(c.lThigh, c.rThigh);
        c.lArm = 0.7f;
        c.rArm = -0.9f;
        motion.poses = {{0.0f, a}, {0.15f, b}, {0.3f, c}, {0.45f, b}, {0.6f, a}};
        break;
    case Kind::LOOK:
        // The first pair turns the head left and right, the second tips it up and down.
        motion.head = true;
        // An id outside the four leaves both angles at 0, so the head looks straight ahead.
        motion.headYaw = id == 203010 ? 0.6f : id == 203020 ? -0.6f : 0.0f;
        motion.headPitch = id == 203030 ? -0.4f : id == 203040 ? 0.4f : 0.0f;
        break;
    case Kind::ATTACK:
        return Attack(variant);
    case Kind::HIT:
    case Kind::CRITICAL_HIT: {
        // Scales one recoil for both hits: the critical one moves back 2.7 instead of 1.5 and
        // bends the spine by -0.63 instead of -0.35, and it also sinks by 2.
        const float f = kind == Kind::HIT ? 1.0f : 1.8f;
        motion.length = kind == Kind::HIT ? 0.5f : 0.8f;
        motion.cycle = NiTimeController::CLAMP;
        b.root = NiPoint3(0.0f, 1.5f * f, kind == Kind::HIT ? 0.0f : -2.0f);
        b.spinePitch = -0.35f * f;
        b.lOut = 0.5f * f;
        b.rOut = 0.5f * f;
        b.lThigh = -0.2f * f;
        motion.poses = {{0.0f, a}, {0.3f * motion.length, b}, {motion.length, a}};
        break;
    }
    case Kind::DEATH:
        // Staggers, then falls on its back and stays down.
        motion.length = 1.5f;
        motion.cycle = NiTimeController::CLAMP;
        b.spinePitch = -0.3f;
        b.lOut = 0.6f;
        b.rOut = 0.6f;
        b.lThigh = -0.3f;
        c.root = NiPoint3(0.0f, 0.0f, 4.5f);
        // About 83 degrees, so the whole figure lies down from its root, not just the spine.
        c.rootPitch = -1.45f;
        c.lOut = 1.0f;
        c.rOut = 1.0f;
        c.lThigh = 0.2f;
        c.rThigh = -0.2f;
        // The repeated c keeps the body still for the last 0.3 seconds, and CLAMP holds it there
        // afterwards.
        motion.poses = {{0.0f, a}, {0.4f, b}, {1.2f, c}, {1.5f, c}};
        break;
    case Kind::CAST:
        motion.length = variant == 9000 ? 2.0f : 1.5f;
        motion.cycle = NiTimeController::CLAMP;
        // The two keys fall on the raised pose b and the release c; only the return to rest gets
        // longer for variant 9000.
        motion.keys = {{0.5f, "AE00002"}, {1.0f, "Hit"}};
        b.lArm = -2.8f;
        b.rArm = -2.8f;
        b.spinePitch = -0.2f;
        c.lArm = -1.3f;
        c.rArm = -1.3f;
        c.lOut = 0.6f;
        c.rOut = 0.6f;
        c.spinePitch = 0.2f;
        motion.poses = {{0.0f, a}, {0.5f, b}, {1.0f, c}, {motion.length, a}};
        break;
    case Kind::SIT_DOWN:
    case Kind::STAND_UP:
        motion.length = 0.8f;
        motion.cycle = NiTimeController::CLAMP;
        b.root = NiPoint3(0.0f, 0.0f, -8.0f);
        b.lThigh = -1.5f;
        b.rThigh = -1.5f;
        b.lArm = -0.7f;
        b.rArm = -0.7f;
        c.root = NiPoint3(0.0f, 0.0f, -4.0f);
        c.lThigh = -0.9f;
        c.rThigh = -0.9f;
        c.spinePitch = 0.4f;
        // Standing up is sitting down played backwards through the same half-way pose.
        if (kind == Kind::SIT_DOWN) {
            motion.poses = {{0.0f, a}, {0.4f, c}, {0.8f, b}};
        } else {
            motion.poses = {{0.0f, b}, {0.4f, c}, {0.8f, a}};
        }
        break;
    case Kind::JUMP_START:
        motion.length = 0.4f;
        motion.cycle = NiTimeController::CLAMP;
        // Falls on the deepest crouch, where the push-off begins.
        motion.keys = {{0.2f, "Jump"}};
        b.root = NiPoint3(0.0f, 0.0f, -2.5f);
        b.spinePitch = 0.35f;
        b.lThigh = -0.6f;
        b.rThigh = -0.6f;
        b.lArm = 0.6f;
        b.rArm = 0.6f;
        c.lArm = -2.2f;
        c.rArm = -2.2f;
        motion.poses = {{0.0f, a}, {0.2f, b}, {0.4f, c}};
        break;
    case Kind::JUMP_AIR:
        // Equals kJumpCurveLength. The root stays at 0 here, since the height of the jump isn't
        // part of this sequence.
        motion.length = 0.6f;
        a.lThigh = -0.9f;
        a.rThigh = -0.9f;
        a.lArm = -2.2f;
        a.rArm = -2.2f;
        b = a;
        b.lThigh = -0.6f;
        b.lOut = 0.6f;
        b.rOut = 0.6f;
        motion.poses = {{0.0f, a}, {0.3f, b}, {0.6f, a}};
        break;
    case Kind::JUMP_LAND:
        motion.length = 0.4f;
        motion.cycle = NiTimeController::CLAMP;
        b.root = NiPoint3(0.0f, 0.0f, -3.0f);
        b.spinePitch = 0.4f;
        b.lThigh = -0.7f;
        b.rThigh = -0.7f;
        b.lOut = 0.7f;
        b.rOut = 0.7f;
        // Starts already in the crouch, holds it for 0.15 seconds, then rises.
        motion.poses = {{0.0f, b}, {0.15f, b}, {0.4f, a}};
        break;
    case Kind::WAVE:
    case Kind::GREETING:
        motion.length = 2.0f;
        motion.cycle = NiTimeController::CLAMP;
        b.rArm = -0.4f;
        b.rOut = 2.6f;
        c = b;
        c.rOut = 2.0f;
        motion.poses = {{0.0f, a}, {0.4f, b}, {0.8f, c}, {1.2f, b}, {1.6f, c}, {2.0f, a}};
        break;
    case Kind::BOW:
        motion.length = 1.6f;
        motion.cycle = NiTimeController::CLAMP;
        b.spinePitch = 0.8f;
        b.lArm = -0.3f;
        b.rArm = -0.3f;
        motion.poses = {{0.0f, a}, {0.6f, b}, {1.0f, b}, {1.6f, a}};
        break;
    case Kind::DANCE:
        motion.length = 1.2f;
        a.spineRoll = 0.2f;
        a.lOut = 1.6f;
        a.rOut = 0.3f;
        a.lThigh = -0.4f;
        b.root = NiPoint3(0.0f, 0.0f, 1.5f);
        c.spineRoll = -0.2f;
        c.lOut = 0.3f;
        c.rOut = 1.6f;
        c.rThigh = -0.4f;
        motion.poses = {{0.0f, a}, {0.3f, b}, {0.6f, c}, {0.9f, b}, {1.2f, a}};
        break;
    case Kind::COLLECT:
    case Kind::PRODUCE:
        // Chopping or hammering with both hands; gathering's blow lands at the "Hit" key.
        motion.length = 1.2f;
        if (kind == Kind::COLLECT) {
            motion.keys = {{0.6f, "Hit"}};
        }
        a.lArm = -2.4f;
        a.rArm = -2.4f;
        a.spinePitch = -0.1f;
        b.lArm = -0.5f;
        b.rArm = -0.5f;
        b.spinePitch = 0.5f;
        motion.poses = {{0.0f, a}, {0.6f, b}, {1.2f, a}};
        break;
    case Kind::FLAG:
    case Kind::RESTART:
        motion.length = 1.5f;
        motion.cycle = NiTimeController::CLAMP;
        b.root = NiPoint3(0.0f, 0.0f, kind == Kind::RESTART ? -6.0f : -2.0f);
        b.spinePitch = 0.6f;
        b.rArm = -1.2f;
        b.lThigh = -0.8f;
        // A restart begins in the crouch and holds it until 0.75 before rising; the flag action
        // goes down into its crouch first.
        motion.poses = {{0.0f, kind == Kind::RESTART ? b : a}, {0.75f, b}, {1.5f, a}};
        break;
    case Kind::METAMORPHOSIS:
    case Kind::UN_METAMORPHOSIS:
    case Kind::TURN:
        // A whole turn about the vertical, crouching for the transformations.
        motion.length = 2.0f;
        motion.cycle = NiTimeController::CLAMP;
        // Quarter turns are needed because keys at 0 and at a full turn alone would be the same
        // orientation, with no turn to interpolate. The yaw goes 0, 90, 180, 270, 360 degrees at
        // 0, 0.5, 1, 1.5 and 2 seconds, with the crouches at 0.5 and 1.5.
        for (std::uint32_t i = 0; i <= 4; i++) {
            Pose step;
            step.rootYaw = kPi * 0.5f * static_cast<float>(i);
            if (kind != Kind::TURN && (i == 1 || i == 3)) {
                step.root = NiPoint3(0.0f, 0.0f, -3.0f);
                step.lOut = 1.3f;
                step.rOut = 1.3f;
            }
            motion.poses.emplace_back(0.5f * static_cast<float>(i), step);
        }
        break;
    case Kind::BIRD_IDLE:
        // Flapping.
        motion.length = 1.0f;
        a.lOut = 1.6f;
        a.rOut = 1.6f;
        b.lOut = 0.4f;
        b.rOut = 0.4f;
        b.root = NiPoint3(0.0f, 0.0f, 1.0f);
        motion.poses = {{0.0f, a}, {0.5f, b}, {1.0f, a}};
        break;
    case Kind::SELECT_PICKED:
        motion.length = 1.5f;
        motion.cycle = NiTimeController::CLAMP;
        b.rArm = -2.9f;
        b.spinePitch = -0.15f;
        b.lOut = 0.5f;
        motion.poses = {{0.0f, a}, {0.6f, b}, {1.1f, b}, {1.5f, a}};
        break;
    case Kind::SELECT_AFTER:
        motion.length = 2.0f;
        a.lOut = 0.5f;
        a.rOut = 0.5f;
        a.lThigh = -0.2f;
        a.rThigh = 0.2f;
        b = a;
        b.spineRoll = -0.08f;
        b.root = NiPoint3(0.0f, 0.0f, -0.4f);
        motion.poses = {{0.0f, a}, {1.0f, b}, {2.0f, a}};
        break;
    case Kind::HOLD:
        // A pose held in place, swaying a little.
        motion.length = 1.0f;
        // The remainder varies the sway between neighbouring ids: 0.05, 0.08 or 0.11. For 801100
        // it is 1, which gives 0.08.
        b.spineRoll = 0.05f + 0.03f * static_cast<float>(id % 3);
        motion.poses = {{0.0f, a}, {0.5f, b}, {1.0f, a}};
        break;
    }
    return motion;
}

NiQuaternion Turn(float angle, const NiPoint3& axis) {
    NiQuaternion quat;
    quat.FromAngleAxis(angle, axis);
    return quat;
}

const NiPoint3 kX(1.0f, 0.0f, 0.0f);
const NiPoint3 kY(0.0f, 1.0f, 0.0f);
const NiPoint3 kZ(0.0f, 0.0f, 1.0f);

// times and quats must be of equal length. The array comes from the key library and passes to the
// NiTransformData that Channel gives it to.
NiRotKey* LinearRotKeys(const std::vector<float>& times, const std::vector<NiQuaternion>& quats) {
    const auto count = static_cast<std::uint32_t>(times.size());
    NiAnimKey* keys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::ROTKEY, NiKeyLibrary::LINKEY).NewArray(count);
    const std::uint8_t size = NiKeyLibrary::GetKeySize(NiKeyLibrary::ROTKEY, NiKeyLibrary::LINKEY);
    for (std::uint32_t i = 0; i < count; i++) {
        // Steps by the library's size for linear rotation keys, which plain indexing through the
        // NiRotKey base pointer wouldn't guarantee.
        auto* key = static_cast<NiRotKey*>(NiKeyLibrary::GetKeyAt(keys, i, size));
        key->m_fTime = times[i];
        key->m_kQuat = quats[i];
    }
    return static_cast<NiRotKey*>(keys);
}

// Channel
//   One bone's rotation (and translation, when points are given) as the sequence's interpolator
//   for the bone: keys for what changes, a constant pose for what does not.
void Channel(NiControllerSequence* sequence, const char* bone, const std::vector<float>& times,
             const std::vector<NiQuaternion>& quats, const std::vector<NiPoint3>& points = {}) {
    // Compares each rotation exactly with the first, so a bone that never leaves its first pose
    // gets no keys. The thighs in a sweep attack are such a case.
    bool turns = false;
    for (const NiQuaternion& quat : quats) {
        turns = turns || quat != quats[0];
    }
    bool moves = false;
    for (const NiPoint3& point : points) {
        moves = moves || point != points[0];
    }
    const auto count = static_cast<std::uint32_t>(times.size());
    NiTransformInterpolator* interpolator = nullptr;
    if (turns || moves) {
        NiTransformData* data = new NiTransformData;
        if (turns) {
            data->ReplaceRotKeys(LinearRotKeys(times, quats), count, NiKeyLibrary::LINKEY);
        }
        if (moves) {
            data->ReplacePosKeys(MakeLinearPosKeys(times, points), count, NiKeyLibrary::LINKEY);
        }
        interpolator = new NiTransformInterpolator(data);
    } else {
        interpolator = new NiTransformInterpolator(NiQuatTransform());
    }
    NiQuatTransform pose;
    // The pose carries only what has no keys. When no points are given, neither keys nor pose sets
    // a translation, which is so for every bone but "Bip01".
    if (!turns) {
        pose.SetRotate(quats[0]);
    }
    if (!points.empty() && !moves) {
        pose.SetTranslate(points[0]);
    }
    interpolator->SetPoseValue(pose);
    sequence->AddControllerWithTargetName(bone, new NiTransformController(interpolator));
}

} // namespace

// Takes the same route as BuildCharSequence, so the result equals the built sequence's end key
// time.
float CharSequenceLength(std::uint32_t id, CharActorKind kind) {
    const Kind motionKind = KindOf(id, kind);
    return MotionOf(motionKind, id).length;
}

NiControllerSequencePtr BuildCharSequence(std::uint32_t id, CharActorKind kind) {
    const Motion motion = MotionOf(KindOf(id, kind), id);
    char name[32];
    std::snprintf(name, sizeof(name), "Seq%u", id);
    // The size matches the Channel calls below: one for the head, or six for the body.
    NiControllerSequencePtr sequence = new NiControllerSequence(name, motion.head ? 1 : 6, 1);
    sequence->SetCycleType(motion.cycle);
    sequence->SetFrequency(1.0f);
    sequence->SetBeginKeyTime(0.0f);
    sequence->SetEndKeyTime(motion.length);

    if (motion.head) {
        const NiQuaternion look = Turn(motion.headYaw, kZ) * Turn(motion.headPitch, kX);
        // The two rotations are equal, so Channel stores a constant pose and no keys.
        Channel(sequence, "Bip01 Head", {0.0f, motion.length}, {look, look});
    } else {
        std::vector<float> times;
        std::vector<NiPoint3> roots;
        std::vector<NiQuaternion> root, spine, lThigh, rThigh, lArm, rArm;
        for (const auto& [time, pose] : motion.poses) {
            // All vectors grow together, one entry per pose, so each index means the same moment
            // in every channel.
            times.push_back(time);
            roots.push_back(pose.root);
            // Rotation products depend on their order. No motion sets both root angles, but the
            // idle sets spine pitch and roll together, so reordering the spine's factors would
            // change it.
            root.push_back(Turn(pose.rootYaw, kZ) * Turn(pose.rootPitch, kX));
            spine.push_back(Turn(pose.spineYaw, kZ) * Turn(pose.spinePitch, kX) *
                            Turn(pose.spineRoll, kY));
            lThigh.push_back(Turn(pose.lThigh, kX));
            rThigh.push_back(Turn(pose.rThigh, kX));
            // The left arm lifts outward about +y, the right about -y.
            lArm.push_back(Turn(pose.lArm, kX) * Turn(pose.lOut, kY));
            rArm.push_back(Turn(pose.rArm, kX) * Turn(-pose.rOut, kY));
        }
        Channel(sequence, "Bip01", times, root, roots);
        Channel(sequence, "Bip01 Spine", times, spine);
        Channel(sequence, "Bip01 L Thigh", times, lThigh);
        Channel(sequence, "Bip01 R Thigh", times, rThigh);
        Channel(sequence, "Bip01 L UpperArm", times, lArm);
        Channel(sequence, "Bip01 R UpperArm", times, rArm);
    }

    // Text keys must stay in ascending time: "start" at 0, the motion's own keys in their listed
    // order, then "end" at the length.
    std::vector<NiTextKey> keys;
    keys.emplace_back(0.0f, "start");
    for (const TextKey& key : motion.keys) {
        keys.emplace_back(key.time, key.text);
    }
    keys.emplace_back(motion.length, "end");
    NiRefPtr<NiTextKeyExtraData> textKeys = new NiTextKeyExtraData;
    textKeys->SetKeys(keys.data(), static_cast<std::uint32_t>(keys.size()));
    sequence->SetTextKeys(textKeys);
    return sequence;
}
