#include "client/services/KtLayoutFactory.h"

namespace {

KtLayoutFactory* s_pkLayoutFactory = nullptr;

} // namespace

// SetLayoutFactory
//   Swaps in the new factory; answers the one before (null when none was installed).
KtLayoutFactory* SetLayoutFactory(KtLayoutFactory* pkFactory) {
    KtLayoutFactory* pkPrevious = s_pkLayoutFactory;
    s_pkLayoutFactory = pkFactory;
    return pkPrevious;
}

// GetLayoutFactory
//   The installed factory, or null.
KtLayoutFactory* GetLayoutFactory() {
    return s_pkLayoutFactory;
}
