#ifndef V
#define V
vs_2_0
#endif
add TARGET, r0, c0
#include "self.inc"
