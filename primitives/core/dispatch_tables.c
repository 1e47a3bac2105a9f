/* dispatch_tables.c: the three dispatch tables, built from the families' row lists.
 *
 * Written in C for its designated initialisers: each row lands at its own index whichever family lists it, and
 * the tables are constant data, complete at load.
 */
#include "core/dispatch.h"
#include "core/level.h"

ZvksCpuLevel zvksCurrentCpuLevel = 0;
int32_t zvksNumThreads = 1;

#define ZVKS_TABLE_ROW(index, name, s0, s1, s2, s3, s4, s5)                                                   \
  [index] = {{(const void*)&s0##name, (const void*)&s1##name, (const void*)&s2##name, (const void*)&s3##name, \
              (const void*)&s4##name, (const void*)&s5##name}},

const ZvksDispatchTable zvksSignalDispatchTable[kZvksSignalRows] = {ZVKS_SIGNAL_ROWS(ZVKS_TABLE_ROW)};
const ZvksDispatchTable zvksAacDispatchTable[kZvksAacRows] = {ZVKS_AAC_ROWS(ZVKS_TABLE_ROW)};
const ZvksDispatchTable zvksVlcDispatchTable[kZvksVlcRows] = {ZVKS_VLC_ROWS(ZVKS_TABLE_ROW)};
