# The library's results are defined to the last bit: every operation is a
# double rounded before the next one uses it, in the grouping the formulas
# are written in.  So no fused multiply-add (-ffp-contract=off), no
# reassociation (never -ffast-math/-Ofast), and on 32-bit x86 SSE2 doubles
# instead of x87 extended precision.
include(CheckCXXCompilerFlag)

set(ORTULA_FP_FLAGS -ffp-contract=off -fno-fast-math)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$" OR
   (CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "86"))
  list(APPEND ORTULA_FP_FLAGS -msse2 -mfpmath=sse)
endif()

set(ORTULA_WARNING_FLAGS -Wall -Wextra)

if(ORTULA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ORTULA_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

function(ortula_arithmetic_model target)
  target_compile_options(${target} PRIVATE ${ORTULA_FP_FLAGS} ${ORTULA_WARNING_FLAGS})
endfunction()
