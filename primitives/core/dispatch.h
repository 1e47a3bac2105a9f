/* dispatch.h: the three dispatch tables and the rows that the families add to them.
 *
 * A row holds the six variant bodies of one public primitive, for processor levels 0 to 5; slots 0 and 1 always
 * hold the base variant. The public entry of a primitive reads zvksCurrentCpuLevel and jumps through its slot.
 *
 * A family that offers public primitives has a header <family>/dispatch_rows.h, valid C, that declares the
 * variants and lists its rows for each table it fills:
 *
 *   #define ZVKS_ARITH_SIGNAL_ROWS(ROW) \
 *     ROW(31, zvksAdd_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_) \
 *     ...
 *
 * ROW(index, name, slot0 ... slot5) names each slot by the prefix of the variant that it holds. The tables and
 * the entries are both generated from these lists, so a row is written once.
 */
#ifndef ZVKS_CORE_DISPATCH_H
#define ZVKS_CORE_DISPATCH_H

#include "common/variant.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { kZvksDispatchSlots = 6, kZvksSignalRows = 58, kZvksAacRows = 12, kZvksVlcRows = 4 };

typedef struct {
  const void* slot[kZvksDispatchSlots];
} ZvksDispatchRow;

typedef ZvksDispatchRow ZvksDispatchTable;

extern const ZvksDispatchTable zvksSignalDispatchTable[kZvksSignalRows];
extern const ZvksDispatchTable zvksAacDispatchTable[kZvksAacRows];
extern const ZvksDispatchTable zvksVlcDispatchTable[kZvksVlcRows];

#ifdef __cplusplus
}
#endif

/* Every family's rows. */
#if __has_include("core/dispatch_rows.h")
#include "core/dispatch_rows.h"
#endif
#if __has_include("arith/dispatch_rows.h")
#include "arith/dispatch_rows.h"
#endif
#if __has_include("stats/dispatch_rows.h")
#include "stats/dispatch_rows.h"
#endif
#if __has_include("convert/dispatch_rows.h")
#include "convert/dispatch_rows.h"
#endif
#if __has_include("divide/dispatch_rows.h")
#include "divide/dispatch_rows.h"
#endif
#if __has_include("magnitude/dispatch_rows.h")
#include "magnitude/dispatch_rows.h"
#endif
#if __has_include("sqrt/dispatch_rows.h")
#include "sqrt/dispatch_rows.h"
#endif
#if __has_include("logarithm/dispatch_rows.h")
#include "logarithm/dispatch_rows.h"
#endif
#if __has_include("fft32/dispatch_rows.h")
#include "fft32/dispatch_rows.h"
#endif
#if __has_include("fft64/dispatch_rows.h")
#include "fft64/dispatch_rows.h"
#endif
#if __has_include("aac/dispatch_rows.h")
#include "aac/dispatch_rows.h"
#endif

/* Applies ROW to every row of a table, family by family. */
#define ZVKS_ROWS_IF_DEFINED_(list, ROW) list(ROW)
#ifndef ZVKS_CORE_SIGNAL_ROWS
#define ZVKS_CORE_SIGNAL_ROWS(ROW)
#endif
#ifndef ZVKS_ARITH_SIGNAL_ROWS
#define ZVKS_ARITH_SIGNAL_ROWS(ROW)
#endif
#ifndef ZVKS_STATS_SIGNAL_ROWS
#define ZVKS_STATS_SIGNAL_ROWS(ROW)
#endif
#ifndef ZVKS_CONVERT_SIGNAL_ROWS
#define ZVKS_CONVERT_SIGNAL_ROWS(ROW)
#endif
#ifndef ZVKS_DIVIDE_SIGNAL_ROWS
#define ZVKS_DIVIDE_SIGNAL_ROWS(ROW)
#endif
#ifndef ZVKS_MAGNITUDE_SIGNAL_ROWS
#define ZVKS_MAGNITUDE_SIGNAL_ROWS(ROW)
#endif
#ifndef ZVKS_SQRT_SIGNAL_ROWS
#define ZVKS_SQRT_SIGNAL_ROWS(ROW)
#endif
#ifndef ZVKS_LOGARITHM_SIGNAL_ROWS
#define ZVKS_LOGARITHM_SIGNAL_ROWS(ROW)
#endif
#ifndef ZVKS_FFT32_SIGNAL_ROWS
#define ZVKS_FFT32_SIGNAL_ROWS(ROW)
#endif
#ifndef ZVKS_FFT64_SIGNAL_ROWS
#define ZVKS_FFT64_SIGNAL_ROWS(ROW)
#endif
#ifndef ZVKS_AAC_AAC_ROWS
#define ZVKS_AAC_AAC_ROWS(ROW)
#endif
#ifndef ZVKS_AAC_VLC_ROWS
#define ZVKS_AAC_VLC_ROWS(ROW)
#endif

#define ZVKS_SIGNAL_ROWS(ROW)     \
  ZVKS_CORE_SIGNAL_ROWS(ROW)      \
  ZVKS_ARITH_SIGNAL_ROWS(ROW)     \
  ZVKS_STATS_SIGNAL_ROWS(ROW)     \
  ZVKS_CONVERT_SIGNAL_ROWS(ROW)   \
  ZVKS_DIVIDE_SIGNAL_ROWS(ROW)    \
  ZVKS_MAGNITUDE_SIGNAL_ROWS(ROW) \
  ZVKS_SQRT_SIGNAL_ROWS(ROW) ZVKS_LOGARITHM_SIGNAL_ROWS(ROW) ZVKS_FFT32_SIGNAL_ROWS(ROW) ZVKS_FFT64_SIGNAL_ROWS(ROW)
#define ZVKS_AAC_ROWS(ROW) ZVKS_AAC_AAC_ROWS(ROW)
#define ZVKS_VLC_ROWS(ROW) ZVKS_AAC_VLC_ROWS(ROW)

#endif
