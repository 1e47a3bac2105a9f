// entries.cpp: the public entry of every primitive, generated from the families' row lists.
//
// An entry loads the processor level, addresses its row and jumps through the slot: three instructions, no frame
// and no argument handling, so the variant receives the caller's arguments and returns straight to the caller.
#include <type_traits>

#include "core/dispatch.h"
#include "zvks.h"

#if defined(_WIN32)
#define ZVKS_ENTRY_TYPE(name) ".def " #name "; .scl 2; .type 32; .endef\n"
#define ZVKS_ENTRY_SIZE(name) ""
#else
#define ZVKS_ENTRY_TYPE(name) ".type " #name ", @function\n"
#define ZVKS_ENTRY_SIZE(name) ".size " #name ", . - " #name "\n"
#endif

// clang-format off
#define ZVKS_ENTRY(table, index, name)                                      \
  asm(".text\n"                                                             \
      ".globl " #name "\n"                                                  \
      ZVKS_ENTRY_TYPE(name)                                                 \
      ".p2align 4\n"                                                        \
      #name ":\n"                                                           \
      "\tmovslq zvksCurrentCpuLevel(%rip), %rax\n"                          \
      "\tleaq " #table "(%rip), %r11\n"                                     \
      "\tjmp *" #index "*48(%r11,%rax,8)\n"                                 \
      ZVKS_ENTRY_SIZE(name));
// clang-format on

// Every slot of a row must hold a function of the public prototype's type.
#define ZVKS_ENTRY_CHECK(name, s0, s1, s2, s3, s4, s5)                        \
  static_assert(std::is_same_v<decltype(::name), decltype(::s0##name)> &&     \
                    std::is_same_v<decltype(::name), decltype(::s1##name)> && \
                    std::is_same_v<decltype(::name), decltype(::s2##name)> && \
                    std::is_same_v<decltype(::name), decltype(::s3##name)> && \
                    std::is_same_v<decltype(::name), decltype(::s4##name)> && \
                    std::is_same_v<decltype(::name), decltype(::s5##name)>,   \
                "a variant in the row of " #name " does not match its public prototype");

static_assert(sizeof(ZvksDispatchRow) == 48, "the entries address rows of six 8-byte slots");

#define ZVKS_SIGNAL_ENTRY(index, name, s0, s1, s2, s3, s4, s5) \
  ZVKS_ENTRY_CHECK(name, s0, s1, s2, s3, s4, s5) ZVKS_ENTRY(zvksSignalDispatchTable, index, name)
#define ZVKS_AAC_ENTRY(index, name, s0, s1, s2, s3, s4, s5) \
  ZVKS_ENTRY_CHECK(name, s0, s1, s2, s3, s4, s5) ZVKS_ENTRY(zvksAacDispatchTable, index, name)
#define ZVKS_VLC_ENTRY(index, name, s0, s1, s2, s3, s4, s5) \
  ZVKS_ENTRY_CHECK(name, s0, s1, s2, s3, s4, s5) ZVKS_ENTRY(zvksVlcDispatchTable, index, name)

ZVKS_SIGNAL_ROWS(ZVKS_SIGNAL_ENTRY)
ZVKS_AAC_ROWS(ZVKS_AAC_ENTRY)
ZVKS_VLC_ROWS(ZVKS_VLC_ENTRY)
