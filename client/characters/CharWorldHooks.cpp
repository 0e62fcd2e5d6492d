/*
 * Passes the characters' questions about the world to the installed object, held in one file-wide
 * pointer. While that is null a default object answers, so callers always get a valid reference to
 * call. The default map and camera getters return false without writing their output, so a caller
 * must test the result or preset the argument, as Char::ApplyShakeOffset does.
 */
#include "client/characters/CharWorldHooks.h"

namespace {

CharWorldHooks* g_pkHooks = nullptr;

// Built on first use, so it is ready even for a call made during static initialisation.
CharWorldHooks& Defaults() {
    static CharWorldHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

// The output is written even on false: (120, 80) yields (120, 80, 0).
bool CharWorldHooks::GetGroundPoint(float fX, float fY, NiPoint3& kOut) {
    kOut = NiPoint3(fX, fY, 0.0f);
    return false;
}

bool CharWorldHooks::IsBlocked(float /*fX*/, float /*fY*/) {
    return false;
}

void CharWorldHooks::AddCharNode(Char* /*pkChar*/) {}

void CharWorldHooks::RemoveCharNode(Char* /*pkChar*/) {}

void CharWorldHooks::AddGroundItemNode(NiNode* /*pkNode*/) {}

void CharWorldHooks::RemoveGroundItemNode(NiNode* /*pkNode*/) {}

bool CharWorldHooks::GetCurrentMapName(Name12& /*kName*/) {
    return false;
}

bool CharWorldHooks::GetCurrentMapKind(std::uint8_t& /*rucKind*/) {
    return false;
}

bool CharWorldHooks::GetCamera(NiPoint3& /*kTranslation*/, float& /*fLodScale*/) {
    return false;
}

bool CharWorldHooks::GetCameraRotation(NiMatrix3& /*kRotation*/) {
    return false;
}

bool CharWorldHooks::IsOxQuizOn() {
    return false;
}

bool CharWorldHooks::GetCameraTargetTranslation(NiPoint3& /*kTranslation*/) {
    return false;
}

void CharWorldHooks::ShakeCamera(const std::uint8_t* /*pucPreset*/) {}

bool CharWorldHooks::IsCameraShaking() {
    return false;
}

std::uint32_t CharWorldHooks::FindPath(float /*fFromX*/, float /*fFromY*/, float /*fToX*/,
                                       float /*fToY*/, NiPoint3* /*pkPoints*/,
                                       std::uint32_t /*uiMaxPoints*/, bool& rbReachesGoal) {
    // Written even without a path, so the caller never reads an unset flag; pkPoints stays
    // untouched.
    rbReachesGoal = false;
    return 0;
}

bool CharWorldHooks::IsInArea(const char* /*pcAreaName*/, float /*fX*/, float /*fY*/) {
    return false;
}

CharWorldHooks* SetCharWorldHooks(CharWorldHooks* pkHooks) {
    CharWorldHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

CharWorldHooks& GetCharWorldHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
