#include "client/windows/status/ItemToolTipWin.h"

#include "client/services/CountedItem.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"

// The registered list holds the instance; this pointer only finds it.
ItemToolTipWin* ItemToolTipWin::ms_pkInstance = nullptr;

ItemToolTipWin::~ItemToolTipWin() {
    ReleaseCountedItem(m_pkItem);
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

void ItemToolTipWin::SetItem(CountedItem* pkItem) {
    AssignCountedItem(m_pkItem, pkItem);
}

bool ItemToolTipWin::Create() {
    if (!KtWin::Create(0, 0, 0, 0, nullptr, nullptr, 0)) {
        return false;
    }
    SetShow(false);
    return true;
}

ItemToolTipWin* ItemToolTipWin::CreateInstance() {
    if (ms_pkInstance == nullptr) {
        ms_pkInstance =
            KtCreateWin<ItemToolTipWin>([](ItemToolTipWin& kWin) { return kWin.Create(); });
    }
    return ms_pkInstance;
}

void ItemToolTipWin::DestroyInstance() {
    ItemToolTipWin* pkInstance = ms_pkInstance;
    if (pkInstance == nullptr) {
        return;
    }
    ms_pkInstance = nullptr;
    pkInstance->SetItem(nullptr);
    KtWindowManager::GetInstance().DestroyWindow(pkInstance);
}
