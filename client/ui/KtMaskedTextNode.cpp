/*
 * Splits a password field into two texts: the typed one, kept in the node and returned by GetText,
 * and a row of stars handed to the base class for drawing. SetText stores the first and derives
 * the second from its length.
 */
#include "client/ui/KtMaskedTextNode.h"

#include <cstdint>
#include <memory>
#include <new>

namespace {

// MaskBuffer
//   The mask buffer every masked node shares; made on first use, freed at program exit.
KtTextBuffer& MaskBuffer() {
    static KtTextBuffer s_kMask;
    return s_kMask;
}

} // namespace

KtMaskedTextNode::KtMaskedTextNode(KtFont* pkFont) : KtTextNode(pkFont) {}

KtMaskedTextNode::~KtMaskedTextNode() = default;

void KtMaskedTextNode::SetText(const char* pcText) {
    if (m_kOwnText.Equals(pcText)) {
        return;
    }
    m_kOwnText.Assign(pcText);
    const std::uint32_t uiLength = m_kOwnText.GetLength();
    KtTextBuffer& kMask = MaskBuffer();
    // One byte more than the length holds the terminator: "abc" needs four, three stars and the
    // zero. The nothrow form returns null on failure, which the branch below turns into an empty
    // display.
    std::unique_ptr<char[]> spStars(new (std::nothrow) char[uiLength + 1]);
    if (!spStars) {
        kMask.Assign(nullptr);
        KtTextNode::SetText(nullptr);
        return;
    }
    for (std::uint32_t ui = 0; ui < uiLength; ui++) {
        spStars[ui] = '*';
    }
    spStars[uiLength] = '\0';
    if (!kMask.Assign(spStars.get())) {
        KtTextNode::SetText(nullptr);
        return;
    }
    KtTextNode::SetText(kMask.Get());
}

const char* KtMaskedTextNode::GetText() const {
    return m_kOwnText.Get();
}
