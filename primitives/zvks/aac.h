/* zvks/aac.h: the AAC coding primitives.
 *
 * De-interleave of PCM frames, the 16-bit MDCT of the encoder's filterbank, the windowed 32-bit analysis and
 * synthesis filterbanks, the power-law quantiser, the band dequantiser, the psychoacoustic spreading function, and
 * the table-driven variable-length encoders and bit counters with their code-table spec.
 */
#ifndef ZVKS_AAC_PUBLIC_H
#define ZVKS_AAC_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- PCM de-interleave ---------------------------------------------------------------------------------------- */

/* Splits channels x len interleaved samples (sample i of channel c at i * channels + c) into the planes
 * ppDst[0 .. channels-1], len samples each. Checks: ppDst or pSrc null, then channels < 1 (ChannelCountErr), then
 * len < 1, then every plane pointer; nothing is written on an error. Returns zvksStsMisalignedWarn when the source
 * or a plane is not 16-byte aligned (the planes are complete all the same), else zvksStsOk. */
ZvksStatus zvksDeinterleave_16s(const int16_t* pSrc, int channels, int len, int16_t** ppDst);

/* ---- 16-bit MDCT ---------------------------------------------------------------------------------------------- */

/* A built MDCT spec (id 57), laid out by zvksMdctInit_16s inside the caller's spec buffer. */
typedef struct ZvksMdctSpec_16s ZvksMdctSpec_16s;

/* Sizes in bytes of the spec buffer, the init buffer (needed during zvksMdctInit_16s only) and the work buffer of
 * an MDCT of len input samples. len must be a power of two of at least 32 (zvksStsLengthErr otherwise); a size
 * that would not fit 32 bits gives zvksStsLengthErr as well. */
ZvksStatus zvksMdctGetSize_16s(int len, int* pSpecSize, int* pInitSize, int* pWorkSize);

/* Builds the spec for len samples inside pSpecBuffer (aligned up to 32 bytes) and stores its address in *ppSpec.
 * A failure leaves the spec's id 0 and *ppSpec unwritten. */
ZvksStatus zvksMdctInit_16s(ZvksMdctSpec_16s** ppSpec, int len, uint8_t* pSpecBuffer, uint8_t* pInitBuffer);

/* Marks a spec released (id 0); zvksStsContextErr for anything that is not a built spec. */
ZvksStatus zvksMdctFree_16s(ZvksMdctSpec_16s* pSpec);

/* X[k] = 2 * sum over n of x[n] cos(2 pi / N (n + N/4 + 1/2)(k + 1/2)) times 2^-scaleFactor, rounded and
 * saturated, k = 0 .. N/2 - 1, up to a few units of fixed-point rounding. pBuffer is the work buffer of the size
 * that zvksMdctGetSize_16s reports, or null to allocate one for the call. */
ZvksStatus zvksMdctFwd_16s_Sfs(const int16_t* pSrc, int16_t* pDst, const ZvksMdctSpec_16s* pSpec, int scaleFactor,
                               uint8_t* pBuffer);

/* ---- Windowed 32-bit filterbanks ------------------------------------------------------------------------------ */

/* window_sequence and window_shape of the AAC bitstream. */
typedef int32_t ZvksWindowSequence;
typedef int32_t ZvksWindowShape;
enum { zvksOnlyLongSequence = 0, zvksLongStartSequence = 1, zvksEightShortSequence = 2, zvksLongStopSequence = 3 };
enum { zvksSineWindow = 0, zvksKbdWindow = 1 };

/* Windows a block of 2048 samples in place (rising half by previousShape, falling half by shape) and replaces its
 * first half by the 1024 MDCT coefficients, (1/2048) of the windowed MDCT sum; for an eight-short sequence only the
 * first short window is formed and transformed (128 coefficients, samples from 256 on untouched). len must be
 * 2048. Checks: null, sequence (zvksStsWindowSequenceErr), shapes (zvksStsWindowShapeErr), len. */
ZvksStatus zvksFilterbankAnalysis_32s(int32_t* pSrcDst, ZvksWindowSequence sequence, ZvksWindowShape shape,
                                      ZvksWindowShape previousShape, int len);

/* Inverse MDCT of 1024 coefficients (or eight windows of 128), windowed and overlap-added with pOverlap; the
 * buffer receives the frame's 1024 samples and pOverlap the windowed second half for the next call. len must be
 * 1024. The coefficients must be small enough for the inverse core not to wrap (dequantised spectra are). */
ZvksStatus zvksFilterbankSynthesis_32s(int32_t* pSrcDst, int32_t* pOverlap, ZvksWindowSequence sequence,
                                       ZvksWindowShape shape, ZvksWindowShape previousShape, int len);

/* ---- Quantisation --------------------------------------------------------------------------------------------- */

/* pDst[i] ~ min(32767, round(|pSrc[i]|^(3/4) * 2^(3 scaleIn / 4 - scaleOut))); 0 stays 0. Checks len < 1 first,
 * then the pointers. Any scale is legal. */
ZvksStatus zvksQuantPow34_16s16u(const int16_t* pSrc, int scaleIn, uint16_t* pDst, int scaleOut, int len);

/* Inverse quantisation band by band: for band b the values from pBandOffsets[b] * widthMultiplier up to
 * pBandOffsets[b+1] * widthMultiplier become sign(q) |q|^(4/3) 2^(e/4), e = pScalefactors[b] - globalOffset -
 * 4 shift, truncated toward zero (within about 0.1 % above 1000) and saturated to 32 bits. Values outside the bands
 * are untouched; an empty band does nothing. bandCount or widthMultiplier below 0 gives zvksStsLengthErr. */
ZvksStatus zvksDequantBand_16s32s(const int16_t* pSrc, int32_t* pDst, const int16_t* pScalefactors,
                                  const int32_t* pBandOffsets, int globalOffset, int bandCount, int widthMultiplier,
                                  int shift);

/* The share, in unsigned Q15, of a partition's energy at bark barkFrom that spreads to bark barkTo (both bark
 * times 2^-shift): the spreading function of psychoacoustic model 2, 32768 * 10^(L/10) held at 32767, within
 * about 15 units. */
ZvksStatus zvksSpreadingFunction_16u(int16_t barkFrom, int16_t barkTo, int shift, uint16_t* pDst);

/* ---- Variable-length coding ----------------------------------------------------------------------------------- */

/* One code of a code table: the key it stands for, the codeword right-aligned, the length in bits (1 to 31). */
typedef struct {
  int32_t key;
  uint32_t codeword;
  int32_t length;
} ZvksVlcEntry_32s;

/* A code-table spec. The primitives take the address of the buffer in which zvksVlcInit_32s built it (the spec
 * itself lies at that address rounded up to 32 bytes and holds absolute addresses: it cannot be moved). */
typedef struct ZvksVlcSpec_32s ZvksVlcSpec_32s;

/* Bytes that a spec of these count entries needs. count < 1, or a key span or size beyond 32 bits, gives
 * zvksStsVlcErr. */
ZvksStatus zvksVlcGetSize_32s(const ZvksVlcEntry_32s* pTable, int count, int* pSize);

/* Builds the spec of the count entries in pSpec's buffer (of at least the size that zvksVlcGetSize_32s reports);
 * of two entries with one key the earlier wins. Entries of keys inside the range that no entry names keep the
 * buffer's contents. count < 1 or a key span beyond 32 bits gives zvksStsVlcErr. */
ZvksStatus zvksVlcInit_32s(const ZvksVlcEntry_32s* pTable, int count, ZvksVlcSpec_32s* pSpec);

/* Appends the code of every key to the big-endian bit stream at (*ppBitStream, *pBitOffset), most significant bit
 * first, and advances the position by the sum of the code lengths. Whole 4-byte words are stored; the bits of the
 * first word before the position are kept, the bits after the final position inside the last word carry no
 * meaning, and nothing behind that word is touched. len < 1, a bit offset outside 0..7 or a wrong spec give
 * zvksStsVlcErr. Every key must be one that the spec names. */
ZvksStatus zvksVlcEncode_16s(const int16_t* pSrc, int len, uint8_t** ppBitStream, int* pBitOffset,
                             const ZvksVlcSpec_32s* pSpec);

/* *pCount = the sum of the code lengths of the len keys: the bits that zvksVlcEncode_16s writes for them. */
ZvksStatus zvksVlcCount_16s(const int16_t* pSrc, int len, int* pCount, const ZvksVlcSpec_32s* pSpec);

/* Codes len & ~1 values as pairs with the book-11 spec: per pair the code of 64 c(x) + c(y) + 16 (c clamps to
 * -16..16; the spec's codewords carry the sign bits), then the escape sequences of |x| and |y| when 16 or more.
 * Only the bits of the written range change; fewer than two values write nothing. A bit offset outside 0..7 gives
 * zvksStsBitOffsetErr, a wrong spec zvksStsContextErr. */
ZvksStatus zvksHuffEncodePairs_16s(const int16_t* pSrc, int len, uint8_t** ppBitStream, int* pBitOffset,
                                   const ZvksVlcSpec_32s* pSpec);

/* *pCount = the bits that zvksHuffEncodePairs_16s writes for the same values and spec. */
ZvksStatus zvksHuffCountEscape_16s(const int16_t* pSrc, int len, int* pCount, const ZvksVlcSpec_32s* pSpec);

#ifdef __cplusplus
}
#endif

#endif
