# One source, five variants.
#
# A primitives source is compiled once per processor level, with that level's instruction flag and the definition
# ZVKS_LEVEL=<level>. The macros of primitives/common/variant.h turn ZVKS_VARIANT(name) into <level>_name, so one
# definition yields base_, u8_, n8_, y8_ and e9_ variants, each calling the kernels of its own level.

set(ZVKS_LEVELS base u8 n8 y8 e9)
set(ZVKS_FLAGS_base -msse3)
set(ZVKS_FLAGS_u8 -mssse3)
set(ZVKS_FLAGS_n8 -mssse3)
set(ZVKS_FLAGS_y8 -msse4.1)
set(ZVKS_FLAGS_e9 -mavx)

# zvks_add_family(<family> [LEVELED <sources...>] [ONCE <sources...>])
#   LEVELED sources are compiled five times, ONCE sources once at the base level. All objects go into libzvks.a.
function(zvks_add_family family)
  cmake_parse_arguments(F "" "" "LEVELED;ONCE" ${ARGN})
  if(F_LEVELED)
    foreach(level IN LISTS ZVKS_LEVELS)
      set(target zvks_${family}_${level})
      add_library(${target} OBJECT ${F_LEVELED})
      target_compile_options(${target} PRIVATE ${ZVKS_FLAGS_${level}})
      target_compile_definitions(${target} PRIVATE ZVKS_LEVEL=${level})
      target_link_libraries(${target} PRIVATE zvks_internal)
      target_sources(zvks PRIVATE $<TARGET_OBJECTS:${target}>)
    endforeach()
  endif()
  if(F_ONCE)
    set(target zvks_${family}_once)
    add_library(${target} OBJECT ${F_ONCE})
    target_compile_options(${target} PRIVATE ${ZVKS_FLAGS_base})
    target_compile_definitions(${target} PRIVATE ZVKS_LEVEL=once)
    target_link_libraries(${target} PRIVATE zvks_internal)
    target_sources(zvks PRIVATE $<TARGET_OBJECTS:${target}>)
  endif()
endfunction()
