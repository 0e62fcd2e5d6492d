ps.1.1
def c0, 1, 1, 1, 1
tex t0
texcoord t1
mul r0, t0, v0
add_sat r0.rgb, r0, 1-t1
+mov r0.a, -c0_bias
mul_x2 r1, r0, v1_bx2
cnd r0, r0.a, r1, t0
