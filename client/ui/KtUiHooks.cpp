/*
 * Holds the default answers of the five hook classes and the slot through which each layer
 * replaces them. A Set function swaps the pointer kept for its hook type; the matching Get
 * function reads that pointer on every call and falls back to a default object when it is null.
 * The default objects are instances of the hook classes themselves, so every virtual method needs
 * a body here, and a layer overrides just the questions it can answer.
 */
#include "client/ui/KtUiHooks.h"

#include <utility>

namespace {

// The function-local static gives each Hooks type a pointer of its own. It is returned by
// reference so that the Set functions can write through it.
template <typename Hooks>
Hooks*& Installed() {
    static Hooks* s_pkHooks = nullptr;
    return s_pkHooks;
}

template <typename Hooks>
Hooks& InstalledOrDefault() {
    // Built on the first call for this type, even if hooks are installed by then, and kept until
    // program exit, so the returned reference stays valid.
    static Hooks s_kDefault;
    Hooks* pkHooks = Installed<Hooks>();
    return pkHooks ? *pkHooks : s_kDefault;
}

} // namespace

KtCooldownSweep* KtItemWinHooks::CreateCooldownOverlay(std::int32_t, std::int32_t, KtWin*) {
    return nullptr;
}

KtWin* KtItemWinHooks::GetItemToolTipWin() {
    return nullptr;
}

void KtItemWinHooks::SetToolTipItem(CountedItem*) {}

bool KtItemWinHooks::GetItemViewInfo(std::uint16_t, KtItemViewInfo&) {
    return false;
}

// rkInfo is left as the caller passed it: a freshly made struct still has icon index -1 after a
// false return.
bool KtItemWinHooks::GetItemShopViewEntry(std::int32_t, KtItemShopViewInfo&) {
    return false;
}

std::uint32_t KtSkillWinHooks::GetEmpowerLevels(std::uint16_t) {
    return 0;
}

bool KtSkillWinHooks::GetActiveSkillViewInfo(std::uint16_t, KtActiveSkillViewInfo&) {
    return false;
}

KtPopupList* KtSkillWinHooks::CreatePopupListWin(NiTexture*, std::uint32_t, std::uint32_t, KtWin*) {
    return nullptr;
}

KtWinBut* KtSkillWinHooks::CreateTextLabel(const char*) {
    return nullptr;
}

const std::uint8_t* KtSkillWinHooks::FindActiveSkillByName(const char* /*pcName*/) {
    return nullptr;
}

const std::uint8_t* KtSkillWinHooks::FindActiveSkillViewByName(const char* /*pcName*/) {
    return nullptr;
}

float KtSkillWinHooks::GetSkillCooldownRemaining(std::uint16_t /*usSkillId*/) {
    return 0.0f;
}

std::uint32_t KtSkillWinHooks::GetProductionCount() {
    return 0;
}

bool KtSkillWinHooks::GetProductionEntry(std::uint32_t /*uiIndex*/, std::uint16_t& /*rusProduceId*/,
                                         std::uint32_t& /*ruiPoints*/) {
    return false;
}

KtTextNode* KtSkillWinHooks::CreateInformText(KtFont* /*pkFont*/) {
    return nullptr;
}

void KtSkillWinHooks::ShowInformText(KtTextNode* /*pkText*/, float /*fSeconds*/) {}

bool KtSkillWinHooks::RemoveCooldown(std::uint32_t) {
    return false;
}

bool KtGameHooks::GetActionViewInfo(std::uint32_t, KtActionViewInfo&) {
    return false;
}

bool KtGameHooks::GetAbStateViewInfo(std::uint16_t, KtAbStateViewInfo&) {
    return false;
}

bool KtGameHooks::GetAbStateInfo(std::uint16_t, KtAbStateInfo&) {
    return false;
}

bool KtGameHooks::GetItemMaxStack(std::uint16_t, std::uint32_t&) {
    return false;
}

void KtGameHooks::AddSystemMessage(const char*) {}

void KtGameHooks::RequestAbStateCancel(std::uint16_t) {}

void KtGameHooks::ShowHelpWin() {}

std::uint16_t KtCharHooks::GetMainCharHandle() {
    return 0xFFFF;
}

bool KtCharHooks::GetNameTagPosition(std::uint16_t, NiPoint3&) {
    return false;
}

std::unique_ptr<KtNodeAniTimer> KtEffectHooks::CreateEffectTimer(const char*) {
    return nullptr;
}

// Returns the replaced pointer, null if none was installed. Passing that result back restores the
// earlier state, default answers included. The replaced object is not deleted, and references
// fetched before the swap still point to it.
KtItemWinHooks* SetItemWinHooks(KtItemWinHooks* pkHooks) {
    return std::exchange(Installed<KtItemWinHooks>(), pkHooks);
}

KtSkillWinHooks* SetSkillWinHooks(KtSkillWinHooks* pkHooks) {
    return std::exchange(Installed<KtSkillWinHooks>(), pkHooks);
}

KtGameHooks* SetGameHooks(KtGameHooks* pkHooks) {
    return std::exchange(Installed<KtGameHooks>(), pkHooks);
}

KtCharHooks* SetCharHooks(KtCharHooks* pkHooks) {
    return std::exchange(Installed<KtCharHooks>(), pkHooks);
}

KtEffectHooks* SetEffectHooks(KtEffectHooks* pkHooks) {
    return std::exchange(Installed<KtEffectHooks>(), pkHooks);
}

KtItemWinHooks& GetItemWinHooks() {
    return InstalledOrDefault<KtItemWinHooks>();
}

KtSkillWinHooks& GetSkillWinHooks() {
    return InstalledOrDefault<KtSkillWinHooks>();
}

KtGameHooks& GetGameHooks() {
    return InstalledOrDefault<KtGameHooks>();
}

KtCharHooks& GetCharHooks() {
    return InstalledOrDefault<KtCharHooks>();
}

KtEffectHooks& GetEffectHooks() {
    return InstalledOrDefault<KtEffectHooks>();
}
