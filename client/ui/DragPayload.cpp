#include "client/ui/DragPayload.h"

void BeginItemDrag(DragHolder& rkHolder, DragPayload& rkPayload, KtWin* pkSourceWin) {
    rkHolder.m_pvRecord = &rkPayload;
    rkHolder.m_pkSourceWin = pkSourceWin;
    rkHolder.m_uiCount = rkPayload.m_uiCount;
    rkHolder.m_eRecordKind = KT_DRAG_RECORD_ITEM;
    g_pkDragObject = &rkHolder;
}

DragPayload* GetDragPayload(const KtDragObject* pkDrag) {
    if (pkDrag == nullptr || pkDrag->m_pvRecord == nullptr ||
        pkDrag->m_eRecordKind != KT_DRAG_RECORD_ITEM) {
        return nullptr;
    }
    return static_cast<DragPayload*>(pkDrag->m_pvRecord);
}

const KtDragPayload* GetIconPayload(const KtDragObject* pkDrag, KtDragPayload& rkScratch) {
    if (pkDrag == nullptr || pkDrag->m_pvRecord == nullptr) {
        return nullptr;
    }
    if (pkDrag->m_eRecordKind == KT_DRAG_RECORD_ICON) {
        return static_cast<const KtDragPayload*>(pkDrag->m_pvRecord);
    }
    const DragPayload* pkPayload = GetDragPayload(pkDrag);
    if (pkPayload == nullptr) {
        return nullptr;
    }
    switch (pkPayload->m_uiSourceKind) {
    case DRAG_SOURCE_BAG:
    case DRAG_SOURCE_EQUIP:
    case DRAG_SOURCE_COMPENSATION:
        break;
    default:
        return nullptr;
    }
    rkScratch = KtDragPayload();
    rkScratch.m_iKind = KT_DRAG_ITEM;
    rkScratch.m_auiSource[0] = pkPayload->m_uiSourceKind;
    rkScratch.m_auiSource[1] = pkPayload->m_uiSourceIndex;
    rkScratch.m_pkItem = pkPayload->m_pkItem;
    return &rkScratch;
}
