# Every target of the project compiles without a warning.
add_compile_options(-Wall -Wextra -Werror)
# Results are bound to the order of floating-point operations: no contraction into fused multiply-adds, no fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)
