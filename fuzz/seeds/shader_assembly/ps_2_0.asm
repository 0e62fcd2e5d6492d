ps_2_0
def c3, 0, 0.25, 0.5, 1
dcl t0.xy
dcl v0
dcl_2d s0
dcl_cube s1
texld r0, t0, s0
texldp r1, t0, s1
texldb_pp r2, t0, s0
mad_sat_pp r0, r0, v0, c3.y
dp2add r3.x, r0, c3, c3.x
texkill r1
mov oC0, r0
