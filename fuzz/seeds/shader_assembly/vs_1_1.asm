vs_1_1
dcl_position v0
dcl_normal v1
dcl_texcoord0 v2
m4x4 oPos, v0, c0
dp3 r0.x, v1, c4
mov oD0, r0.x
mov a0.x, c5.x
mov oT0.xy, c[a0.x + 6]
mad oT1, v2.yzwx, c8.w, -c9
