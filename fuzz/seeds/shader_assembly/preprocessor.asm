#define T r1
#ifdef TARGET
#include "self.inc"
#endif
#if (1 << 3) == 8 && defined(F)
vs_2_0
mov T, c[a0.x + 2]
add F(r0)
#else
ps_1_1
#endif
/* block */ ; comment
