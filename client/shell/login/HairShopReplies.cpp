// The hair shop's requests, the world manager's replies and the framework messages.

#include "client/services/DisplayText.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/login/AccountDataReplies.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/LoginWorldNetFrameWork.h"
#include "client/shell/login/NetMessageCheck.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "platform/system/LittleEndian.h"

namespace {

// The replies' departments, commands and bodies.
constexpr std::uint32_t kShopDepartment = 4;
constexpr std::uint32_t kPriceReplyCommand = 125;
constexpr std::uint32_t kPurchaseResultCommand = 121;
constexpr std::uint32_t kLoginDepartment = 3;
constexpr std::uint32_t kCharacterListCommand = 20;
constexpr std::uint32_t kDuplicateLoginCommand = 23;
constexpr std::uint32_t kCodeSize = 2;
// The price reply: the code, then tiers 0 to 5 as (coupon item id, count).
constexpr std::uint32_t kPriceReplySize = kCodeSize + CHairShopFrameWork::kTierCount * 4;
// The one byte of the price and leave requests carries nothing.
constexpr std::uint8_t kRequestByte = 0;

// SendRequest
//   The opcode, then the body, on the connection; nothing without one.
void SendRequest(KtGameConnection* pkConnection, std::uint16_t usOpcode,
                 const std::uint8_t* pucBody, std::uint32_t uiLength) {
    if (pkConnection == nullptr) {
        return;
    }
    std::uint8_t aucOpcode[KtNetConnection::OPCODE_SIZE];
    LittleEndian::StoreU16(aucOpcode, usOpcode);
    // The opcode has to go in ahead of the body, so these two calls must keep their order.
    pkConnection->AppendData(aucOpcode, sizeof(aucOpcode));
    pkConnection->SendData(pucBody, uiLength);
}

// ShowCodeBox
//   A one-button box with "%s(%d)" of the text and the code.
void ShowCodeBox(std::uint32_t uiText, std::uint16_t usCode) {
    KtMsgBoxWin::ShowModal(1, "%s(%d)", GetTextData(uiText), static_cast<int>(usCode));
}

} // namespace

// ---- Requests ---------------------------------------------------------------------------------

void CHairShopFrameWork::SendPriceRequest() {
    const std::uint8_t ucBody = kRequestByte;
    SendRequest(m_spConnection, kPriceRequest, &ucBody, 1);
}

void CHairShopFrameWork::SendPurchaseRequest() {
    // Sends the whole appearance, not just the changed parts, so m_kAppearance must be final
    // before this call.
    SendRequest(m_spConnection, kPurchaseRequest, m_kAppearance.GetBytes(), CharAppearance::kSize);
}

void CHairShopFrameWork::LeaveShop() {
    // Lets one leave request out, however often the player asks. The shop stays up until a
    // character list arrives and OnCharacterList switches away.
    if (m_bLeaveRequested) {
        return;
    }
    const std::uint8_t ucBody = kRequestByte;
    SendRequest(m_spConnection, kLeaveRequest, &ucBody, 1);
    m_bLeaveRequested = true;
}

// ---- Replies ----------------------------------------------------------------------------------

std::uint32_t CHairShopFrameWork::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                               std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    KtNetConnection* pkConnection = m_spConnection;
    // A known message returns its full length even when its body fails the check; a department and
    // command pair not listed here returns 0.
    if (uiDepartment == kShopDepartment && uiCommand == kPriceReplyCommand) {
        OnPriceReply(uiLength, pucBody);
        return uiLength;
    }
    if (uiDepartment == kShopDepartment && uiCommand == kPurchaseResultCommand) {
        // The length check must come first, since LoadU16 reads two bytes of the body without
        // knowing its length.
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, kCodeSize)) {
            OnPurchaseResult(LittleEndian::LoadU16(pucBody));
        }
        return uiLength;
    }
    if (uiDepartment == kLoginDepartment && uiCommand == kCharacterListCommand) {
        OnCharacterList(uiLength, pucBody);
        return uiLength;
    }
    if (uiDepartment == kLoginDepartment && uiCommand == kDuplicateLoginCommand) {
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, kCodeSize)) {
            OnDuplicateLoginNotice(LittleEndian::LoadU16(pucBody));
        }
        return uiLength;
    }
    return 0;
}

void CHairShopFrameWork::OnPriceReply(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    KtNetConnection* pkConnection = m_spConnection;
    // Checked in two steps because a refusal may carry the code alone. Only after kPriceOk must
    // the body have its full 2 + 6 * 4 = 26 bytes.
    if (!CheckMinimumBody(pkConnection, kShopDepartment, kPriceReplyCommand, uiLength, kCodeSize)) {
        return;
    }
    // Another code leaves the table empty, so that every Buy finds no coupon.
    if (LittleEndian::LoadU16(pucBody) != kPriceOk ||
        !CheckFixedBody(pkConnection, kShopDepartment, kPriceReplyCommand, uiLength,
                        kPriceReplySize)) {
        return;
    }
    for (std::uint32_t uiTier = 0; uiTier < kTierCount; uiTier++) {
        // Entries are four bytes each after the code: tier 2 starts at 2 + 2 * 4 = 10, with its
        // coupon id at 10 and its count at 12.
        const std::uint8_t* pucEntry = pucBody + kCodeSize + uiTier * 4;
        m_akPrice[uiTier].usCouponId = LittleEndian::LoadU16(pucEntry);
        m_akPrice[uiTier].usCount = LittleEndian::LoadU16(pucEntry + 2);
    }
}

void CHairShopFrameWork::OnPurchaseResult(std::uint16_t usCode) {
    switch (usCode) {
    case kPurchaseOk:
        KtMsgBoxWin::ShowModal(1, GetTextData(kPurchasedText));
        // Takes one from the tier that Buy recorded, which keeps the local table in step without
        // asking for the prices again.
        LowerPendingCoupon();
        // The bought look becomes the entry look. GetPriceTier then reports no change, and
        // RestoreEntryLook returns to this look instead of the one worn on arrival.
        m_ucEntryHair = m_kAppearance.GetHairId();
        m_ucEntryColor = m_kAppearance.GetHairColor();
        m_ucEntryFace = m_kAppearance.GetFace();
        m_ucEntryGender = m_kAppearance.GetGender();
        break;
    // The refusals leave the tried look, the entry look and the pending entry alone, so the player
    // can press Buy again; the next confirmation box overwrites the pending entry.
    case 4737:
    case 4738:
        ShowCodeBox(kPurchaseRefusedText, usCode);
        break;
    case 4739:
        KtMsgBoxWin::ShowModal(1, GetTextData(kNoCouponText));
        break;
    case 4740:
        ShowCodeBox(kPurchaseFailedText, usCode);
        break;
    case kPurchaseLast:
        KtMsgBoxWin::ShowModal(1, GetTextData(kPurchaseBusyText));
        break;
    default:
        // 4741 and codes outside 4736-4742: nothing.
        break;
    }
}

void CHairShopFrameWork::OnCharacterList(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    // KeepCharacterList gets no length, so the body has to pass this check before it is kept. A
    // list that fails leaves the player in the shop.
    if (!LoginWorldNetFrameWork::CheckCharacterList(m_spConnection, uiLength, pucBody)) {
        return;
    }
    // The list is stored before the switch, so that it is already in place when the character
    // selection takes over.
    LoginWorldNetFrameWork::KeepCharacterList(pucBody);
    if (m_spConnection) {
        m_spConnection->SendRequest2_13();
    }
    SwitchTo(g_uiCharSelectFrameWorkId, nullptr);
}

// ---- Framework messages -----------------------------------------------------------------------

std::uint32_t CHairShopFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t,
                                                     std::uint32_t) {
    switch (uiMessage) {
    case kMsgToAccount:
        SwitchTo(g_uiAccountFrameWorkId, nullptr);
        break;
    case kMsgPurchaseConfirmed:
        // A gender change needs a second OK: this box's result is kMsgGenderConfirmed, and the
        // request goes out from there. Other changes are sent at once. If no box can be shown,
        // nothing is sent.
        if (m_kAppearance.GetGender() != m_ucEntryGender) {
            if (KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(2, GetTextData(kGenderConfirmText))) {
                const KtFrameWorkMessage kConfirmed{0, 0, kMsgGenderConfirmed, 0, 0};
                pkBox->SetResultMessages(this, &kConfirmed, nullptr);
            }
        } else {
            SendPurchaseRequest();
        }
        break;
    case kMsgGenderConfirmed: {
        // Copied before the parts are replaced, so that the preview is rebuilt only if something
        // really changed.
        const CharAppearance kBefore = m_kAppearance;
        // Hair, colour and face tried on since the gender change are replaced by the first
        // creation parts here. This has to precede SendPurchaseRequest, which sends m_kAppearance
        // as it stands.
        ApplyFirstCreationParts(m_kAppearance.GetGender());
        // The preview shows what is bought.
        if (!(m_kAppearance == kBefore)) {
            RebuildPreview();
        }
        SendPurchaseRequest();
        break;
    }
    case kMsgQuit:
        // The servers are logged out before the quit is requested, while the connections are still
        // being managed.
        KtNetManager::GetInstance().LogoutAll();
        KtFrameWorkManager::GetInstance().RequestQuit(0);
        break;
    default:
        break;
    }
    return 0;
}
