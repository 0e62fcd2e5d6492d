#ifndef ONCE
#define ONCE
vs_1_1
dcl_position v0
#include "self.inc"
mov oPos, v0
#endif
