#pragma once

// Character select: the account's characters in their scene, the select, delete and rename
// requests. Only its identity and the framework base's behaviour are here so far.

#include "client/ui/KtFrameWork.h"

class CharSelectFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(CharSelectFrameWork, KtFrameWork);
};
