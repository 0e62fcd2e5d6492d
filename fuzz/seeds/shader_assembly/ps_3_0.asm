ps_3_0
defi i0, 4, 0, 1, 0
dcl_texcoord0 v0.xy
dcl_color0_centroid v1
dcl vFace
dcl_volume s2
loop aL, i0
  add r0, r0, v[aL]
endloop
texldd r1, v0, s2, c0, c1
dsx r2, v0
cmp r3, vFace, r1, r2
