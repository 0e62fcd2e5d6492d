vs_1_1
foo r0
mov r99, q0
mad r0, r1
