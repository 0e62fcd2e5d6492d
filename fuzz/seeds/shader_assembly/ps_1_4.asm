ps_1_4
def c0, 0.5, 0.5, 0.5, 0.5
texld r0, t0
texcrd r1.rgb, t1_dz
bem r3.rg, c0, r1
phase
texld r2, r0
texdepth r5
mul_x4 r0, r0, c0
