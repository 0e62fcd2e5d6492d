/*
 * Reads chat and whisper bodies and builds the messages that answer them, without keeping any
 * state. AnswerChatLine takes a chat body through ChatLineText and then chooses between notices,
 * silence and an echo. Whispers are split instead: ReadWhisperRequest yields the parts, and the
 * caller picks which of the whisper builders to use. Incoming lengths must match exactly, while
 * outgoing names and texts are cut to fit.
 */
#include "tools/testserver/road/ChatAnswers.h"

#include <algorithm>
#include <utility>

#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint8_t kActDepartment = 8;
constexpr MessageId kChat{kActDepartment, 2};
constexpr MessageId kWhisperReceived{kActDepartment, 13};
constexpr MessageId kWhisperFailed{kActDepartment, 14};
constexpr MessageId kWhisperSent{kActDepartment, 15};
constexpr MessageId kNotice{kActDepartment, 17};
// The most bytes a length byte counts.
constexpr std::size_t kTextMax = 255;

// AppendName
//   The name as a zero-padded 16-byte field.
void AppendName(std::vector<std::uint8_t>& kBody, std::string_view kName) {
    // The offset is noted before the resize and the iterator taken after it, because growing the
    // vector can move its storage. A name of 16 bytes or more fills the field and leaves no
    // terminator.
    const std::size_t uiAt = kBody.size();
    kBody.resize(uiAt + kWhisperNameSize, 0);
    std::copy_n(kName.begin(), std::min(kName.size(), kWhisperNameSize),
                kBody.begin() + static_cast<std::ptrdiff_t>(uiAt));
}

// AppendText
//   A length byte and the text, cut to 255 bytes.
void AppendText(std::vector<std::uint8_t>& kBody, std::span<const std::uint8_t> kText) {
    // Cutting before the cast keeps the length byte equal to the number of bytes appended; 256
    // would otherwise wrap to 0.
    const std::size_t uiLength = std::min(kText.size(), kTextMax);
    kBody.push_back(static_cast<std::uint8_t>(uiLength));
    kBody.insert(kBody.end(), kText.begin(), kText.begin() + static_cast<std::ptrdiff_t>(uiLength));
}

// Gives a view, not a copy, so the text must outlive the use of the span.
std::span<const std::uint8_t> Bytes(std::string_view kText) {
    return {reinterpret_cast<const std::uint8_t*>(kText.data()), kText.size()};
}

} // namespace

std::optional<std::string> ChatLineText(std::span<const std::uint8_t> kBody) {
    // The emptiness test guards the read of the length byte. The size must match exactly: 2, 'h',
    // 'i' is accepted, and a byte more or less is refused. A lone 0 is a valid empty text, which
    // differs from nullopt.
    if (kBody.empty() || kBody.size() != 1u + kBody[0]) {
        return std::nullopt;
    }
    return std::string(kBody.begin() + 1, kBody.end());
}

std::vector<ServerReply> AnswerChatLine(std::uint16_t usHandle, bool bAdministrator,
                                        std::span<const std::uint8_t> kBody) {
    const std::optional<std::string> kText = ChatLineText(kBody);
    if (!kText) {
        return {};
    }
    // Must precede the '&' test below, which would swallow the query. The match is exact, so the
    // query with a trailing space gets no answer.
    if (*kText == kAdminLevelQuery) {
        if (bAdministrator) {
            return {MakeNotice(kStaffNoticeText)};
        }
        // The ordinary notice ends the client's query first: the staff notice after it must
        // change nothing.
        return {MakeNotice(kPlainNoticeText), MakeNotice(kStaffNoticeText)};
    }
    // The emptiness test guards the index. An empty line goes on to the echo with a length of 0.
    if (!kText->empty() && (*kText)[0] == '&') {
        return {};
    }
    return {MakeChatEcho(usHandle, *kText)};
}

std::optional<WhisperRequest> ReadWhisperRequest(std::span<const std::uint8_t> kBody) {
    // The first comparison makes sure the length byte at offset 16 exists before the second reads
    // it. A text of "hi" needs 16 + 1 + 2 = 19 bytes.
    if (kBody.size() < kWhisperNameSize + 1 ||
        kBody.size() != kWhisperNameSize + 1 + kBody[kWhisperNameSize]) {
        return std::nullopt;
    }
    WhisperRequest kRequest;
    const auto itName = kBody.begin();
    // When the field holds no zero, find returns its end and all 16 bytes become the name.
    kRequest.kReceiver.assign(itName,
                              std::find(itName, itName + kWhisperNameSize, std::uint8_t{0}));
    kRequest.kText.assign(kBody.begin() + kWhisperNameSize + 1, kBody.end());
    return kRequest;
}

ServerReply MakeChatEcho(std::uint16_t usHandle, std::string_view kText) {
    const std::span<const std::uint8_t> kBytes = Bytes(kText);
    const std::size_t uiLength = std::min(kBytes.size(), kTextMax);
    // Four header bytes: handle at 0-1, length at 2, flags at 3. The flags stand between the
    // length and the text, so AppendText, which writes those two together, does not fit here.
    std::vector<std::uint8_t> kBody(4);
    LittleEndian::StoreU16(kBody.data(), usHandle);
    kBody[2] = static_cast<std::uint8_t>(uiLength);
    kBody[3] = kChatEchoFlags;
    kBody.insert(kBody.end(), kBytes.begin(),
                 kBytes.begin() + static_cast<std::ptrdiff_t>(uiLength));
    return MakeReply(kChat, std::move(kBody));
}

ServerReply MakeNotice(std::string_view kText) {
    std::vector<std::uint8_t> kBody;
    AppendText(kBody, Bytes(kText));
    return MakeReply(kNotice, std::move(kBody));
}

ServerReply MakeWhisperSent(std::string_view kReceiver, std::span<const std::uint8_t> kText) {
    std::vector<std::uint8_t> kBody;
    AppendName(kBody, kReceiver);
    AppendText(kBody, kText);
    return MakeReply(kWhisperSent, std::move(kBody));
}

ServerReply MakeWhisperReceived(std::string_view kSender, std::span<const std::uint8_t> kText) {
    std::vector<std::uint8_t> kBody;
    AppendName(kBody, kSender);
    kBody.push_back(0); // flags: an ordinary whisper
    AppendText(kBody, kText);
    return MakeReply(kWhisperReceived, std::move(kBody));
}

ServerReply MakeWhisperFailed(std::uint16_t usCode) {
    std::vector<std::uint8_t> kBody(2);
    LittleEndian::StoreU16(kBody.data(), usCode);
    return MakeReply(kWhisperFailed, std::move(kBody));
}
