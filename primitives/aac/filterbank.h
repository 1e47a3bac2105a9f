/* filterbank.h: the internal routines of the windowed 32-bit filterbanks. */
#ifndef ZVKS_AAC_FILTERBANK_H
#define ZVKS_AAC_FILTERBANK_H

#include "common/variant.h"

/* The checked shift of the slot-2/3 analysis body: null -8, len < 1 -6, count < 0 -32, count 0 nothing, counts of
 * 32 and more leave each value's sign (0 or -1), else the arithmetic right shift. */
ZVKS_DECLARE(ZvksStatus, ownzvksFbRShiftCInplace_32s, (int count, int32_t* pSrcDst, int len));

/* The synthesis tails after the inverse core. pBuffer holds the core's values u (for the eight-short sequence the
 * eight blocks of 128), and receives the frame's 1024 output samples; pOverlap the previous frame's windowed half,
 * replaced by this frame's. pRising is the rising short or long half of the previous shape, pFalling the half of
 * this shape that the falling side reads backwards. */
ZVKS_DECLARE(void, ownzvksFilterbankSynthesis_32s_LongStart,
             (int32_t * pBuffer, int32_t* pOverlap, const int32_t* pRisingLong, const int32_t* pFallingShort));
ZVKS_DECLARE(void, ownzvksFilterbankSynthesis_32s_LongStop,
             (int32_t * pBuffer, int32_t* pOverlap, const int32_t* pRisingShort, const int32_t* pFallingLong));
ZVKS_DECLARE(void, ownzvksFilterbankSynthesis_32s_EightShort,
             (int32_t * pBuffer, int32_t* pOverlap, const int32_t* pRisingShort, const int32_t* pShort));

#endif
