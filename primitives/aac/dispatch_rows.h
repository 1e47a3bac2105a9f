/* aac/dispatch_rows.h: the rows of the AAC coding primitives in the AAC and the code-table dispatch tables. */
#ifndef ZVKS_AAC_DISPATCH_ROWS_H
#define ZVKS_AAC_DISPATCH_ROWS_H

#include "common/variant.h"

ZVKS_DECLARE(ZvksStatus, zvksHuffEncodePairs_16s,
             (const int16_t* pSrc, int len, uint8_t** ppBitStream, int* pBitOffset, const ZvksVlcSpec_32s* pSpec));
ZVKS_DECLARE(ZvksStatus, zvksHuffCountEscape_16s,
             (const int16_t* pSrc, int len, int* pCount, const ZvksVlcSpec_32s* pSpec));
ZVKS_DECLARE(ZvksStatus, zvksVlcEncode_16s,
             (const int16_t* pSrc, int len, uint8_t** ppBitStream, int* pBitOffset, const ZvksVlcSpec_32s* pSpec));
ZVKS_DECLARE(ZvksStatus, zvksVlcInit_32s, (const ZvksVlcEntry_32s* pTable, int count, ZvksVlcSpec_32s* pSpec));
ZVKS_DECLARE(ZvksStatus, zvksVlcGetSize_32s, (const ZvksVlcEntry_32s* pTable, int count, int* pSize));
ZVKS_DECLARE(ZvksStatus, zvksVlcCount_16s, (const int16_t* pSrc, int len, int* pCount, const ZvksVlcSpec_32s* pSpec));

#define ZVKS_AAC_AAC_ROWS(ROW)                                      \
  ROW(3, zvksHuffEncodePairs_16s, base_, base_, n8_, n8_, y8_, e9_) \
  ROW(11, zvksHuffCountEscape_16s, base_, base_, n8_, n8_, y8_, e9_)

#define ZVKS_AAC_VLC_ROWS(ROW)                                    \
  ROW(0, zvksVlcEncode_16s, base_, base_, n8_, n8_, base_, base_) \
  ROW(1, zvksVlcInit_32s, base_, base_, n8_, n8_, y8_, e9_)       \
  ROW(2, zvksVlcGetSize_32s, base_, base_, n8_, n8_, y8_, e9_)    \
  ROW(3, zvksVlcCount_16s, base_, base_, n8_, n8_, y8_, e9_)

#endif
