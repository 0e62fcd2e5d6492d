vs_2_0
def c10, 1.0, 0.5, -2, 0
defi i0, 3, 0, 1, 0
defb b1, true
dcl_position v0
dcl_blendweight1 v3
mova a0.y, v3.x
rep i0
  add r0, r0, c[a0.y + 20]
endrep
if b1
  sincos r1.xy, r0.x, c11, c12
else
  mov r1, c10.yyyy
endif
loop aL, i0
  add r2, r2, c[aL + 2]
endloop
call l1
m4x4 oPos, v0, c0
ret
label l1
