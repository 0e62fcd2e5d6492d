vs_3_0
dcl_position v0
dcl_texcoord2 v1
dcl_position o0
dcl_texcoord0 o1.xy
dcl_color1 o2
dcl_2d s0
setp_gt p0.x, v1.x, c0.x
(p0.x) mov r0, v0
(!p0) add r0, r0, c1
texldl r1, v1, s0
if_lt r0.x, c2.x
  mul_sat o2, r1, c3
endif
mov o[aL + 1], r0
nrm r2.xyz, -v1_abs
mov r3, c2050
