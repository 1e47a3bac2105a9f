/* aac/dispatch_rows.h: the rows of the AAC coding primitives in the AAC and the code-table dispatch tables. */
#ifndef ZVKS_AAC_DISPATCH_ROWS_H
#define ZVKS_AAC_DISPATCH_ROWS_H

#include "aac/mdct16_spec.h"
#include "common/variant.h"

/* Declares the AAC coding primitives and lists them in two row macros. A row holds a number, a
   primitive's name and six variant prefixes, and the ROW macro passed in decides what it expands
   to, so the same list can serve different expansions. A primitive whose signature changes must
   change here and in its definition together. */
ZVKS_DECLARE(ZvksStatus, zvksHuffEncodePairs_16s,
             (const int16_t* pSrc, int len, uint8_t** ppBitStream, int* pBitOffset, const ZvksVlcSpec_32s* pSpec));
ZVKS_DECLARE(ZvksStatus, zvksHuffCountEscape_16s,
             (const int16_t* pSrc, int len, int* pCount, const ZvksVlcSpec_32s* pSpec));
ZVKS_DECLARE(ZvksStatus, zvksVlcEncode_16s,
             (const int16_t* pSrc, int len, uint8_t** ppBitStream, int* pBitOffset, const ZvksVlcSpec_32s* pSpec));
ZVKS_DECLARE(ZvksStatus, zvksVlcInit_32s, (const ZvksVlcEntry_32s* pTable, int count, ZvksVlcSpec_32s* pSpec));
ZVKS_DECLARE(ZvksStatus, zvksVlcGetSize_32s, (const ZvksVlcEntry_32s* pTable, int count, int* pSize));
ZVKS_DECLARE(ZvksStatus, zvksVlcCount_16s, (const int16_t* pSrc, int len, int* pCount, const ZvksVlcSpec_32s* pSpec));

ZVKS_DECLARE(ZvksStatus, zvksQuantPow34_16s16u,
             (const int16_t* pSrc, int scaleIn, uint16_t* pDst, int scaleOut, int len));
/* ppDst points to one plane pointer per channel. zvksStsMisalignedWarn still means that the planes
   were filled, so a caller must not take it for a failure. */
ZVKS_DECLARE(ZvksStatus, zvksDeinterleave_16s, (const int16_t* pSrc, int channels, int len, int16_t** ppDst));
/* This kernel has no row below: zvksDeinterleave_16s calls it directly through ZVKS_VARIANT. */
ZVKS_DECLARE(void, ownzvksDeinterleave_16s_Stereo,
             (const int16_t* pSrc, int16_t* pLeft, int16_t* pRight, uint32_t len));
/* pBandOffsets needs bandCount + 1 entries, since a band ends where the next begins. A band's
   exponent is scalefactor - globalOffset - 4 * shift: 110, 100 and 2 give 2, a gain of 2^(2/4). */
ZVKS_DECLARE(ZvksStatus, zvksDequantBand_16s32s,
             (const int16_t* pSrc, int32_t* pDst, const int16_t* pScalefactors, const int32_t* pBandOffsets,
              int globalOffset, int bandCount, int widthMultiplier, int shift));
ZVKS_DECLARE(void, ownzvksDequantBand_16s32s, (const int16_t* pSrc, int32_t* pDst, int len, int exponent));
ZVKS_DECLARE(ZvksStatus, zvksSpreadingFunction_16u, (int16_t barkFrom, int16_t barkTo, int shift, uint16_t* pDst));

ZVKS_DECLARE(ZvksStatus, zvksFilterbankAnalysis_32s,
             (int32_t * pSrcDst, ZvksWindowSequence sequence, ZvksWindowShape shape, ZvksWindowShape previousShape,
              int len));
ZVKS_DECLARE(ZvksStatus, zvksFilterbankSynthesis_32s,
             (int32_t * pSrcDst, int32_t* pOverlap, ZvksWindowSequence sequence, ZvksWindowShape shape,
              ZvksWindowShape previousShape, int len));

/* The rows are not in numeric order, but 0 to 11 occur once each, so a new row needs a number not
   yet taken. zvksMdctFree_16s names base_ in its last two columns, where the other rows name y8_
   and e9_. */
#define ZVKS_AAC_AAC_ROWS(ROW)                                          \
  ROW(0, zvksQuantPow34_16s16u, base_, base_, n8_, n8_, y8_, e9_)       \
  ROW(1, zvksFilterbankAnalysis_32s, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(8, zvksFilterbankSynthesis_32s, base_, base_, n8_, n8_, y8_, e9_) \
  ROW(2, zvksDeinterleave_16s, base_, base_, n8_, n8_, y8_, e9_)        \
  ROW(4, zvksMdctInit_16s, base_, base_, n8_, n8_, y8_, e9_)            \
  ROW(5, zvksMdctGetSize_16s, base_, base_, n8_, n8_, y8_, e9_)         \
  ROW(6, zvksMdctFree_16s, base_, base_, n8_, n8_, base_, base_)        \
  ROW(7, zvksMdctFwd_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)         \
  ROW(9, zvksDequantBand_16s32s, base_, base_, n8_, n8_, y8_, e9_)      \
  ROW(10, zvksSpreadingFunction_16u, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(3, zvksHuffEncodePairs_16s, base_, base_, n8_, n8_, y8_, e9_)     \
  ROW(11, zvksHuffCountEscape_16s, base_, base_, n8_, n8_, y8_, e9_)

/* Numbers start again at 0, so a number identifies a primitive only together with its table. */
#define ZVKS_AAC_VLC_ROWS(ROW)                                    \
  ROW(0, zvksVlcEncode_16s, base_, base_, n8_, n8_, base_, base_) \
  ROW(1, zvksVlcInit_32s, base_, base_, n8_, n8_, y8_, e9_)       \
  ROW(2, zvksVlcGetSize_32s, base_, base_, n8_, n8_, y8_, e9_)    \
  ROW(3, zvksVlcCount_16s, base_, base_, n8_, n8_, y8_, e9_)

#endif
