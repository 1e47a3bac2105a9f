/* aaczenc.h: the public interface of the Zorva fixed-point AAC encoder core.
 *
 * The caller owns one state block per stream: aaczencInit without a state reports the block's size, and a second
 * call with a block of that size lays it out. aaczencEncodeFrame then turns 1024 interleaved 16-bit samples per
 * channel into one raw_data_block, one frame behind its input. The stream framing (ADTS or ADIF) is the caller's
 * choice; the core writes the headers on request through the same bit writer. Every function has C linkage, never
 * allocates memory and lets no exception escape.
 */
#ifndef AACZENC_H
#define AACZENC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int AaczencStatus;
enum {
  aaczencOk = 0,
  aaczencSpecFailed = 3,  /* a primitive could not size or build one of the state's specs */
  aaczencNullPointer = 5, /* a required pointer was null; nothing was touched */
  aaczencBadParameter = 8 /* no channel, an unknown sample rate, a bit rate of 0 or less, or an element map that
                             the program config element cannot hold */
};

typedef enum {
  aaczencObjectMain = 1,
  aaczencObjectLc = 2,
  aaczencObjectSsr = 3,
  aaczencObjectLtp = 4 /* the only type that changes the encoding: long-term prediction */
} AaczencObjectType;

typedef enum {
  aaczencStereoMono = 0, /* a channel pair is coded left/right */
  aaczencStereoLeftRight = 1,
  aaczencStereoMidSide = 2, /* every frame of a pair mid/side */
  aaczencStereoJoint = 3    /* left/right or mid/side, chosen frame by frame */
} AaczencStereoMode;

typedef enum { aaczencCount = 0, aaczencWrite = 1 } AaczencWriteMode;

/* A big-endian bit writer: bits go most significant first into 32-bit words stored big-endian. Writing may begin
 * at any byte address; the bytes before it and the bits behind the position are left as memory held them. */
typedef struct {
  uint32_t* startWord;   /* word in which writing began */
  int32_t startFreeBits; /* free bits of that word at the start: 32, 24, 16 or 8 */
  int32_t freeBits;      /* bits of the cache word not yet written, 1..32 (32: empty) */
  uint32_t cacheWord;    /* the current word; written bits at its top, the others 0 */
  uint32_t* currentWord; /* the word that the cache word will be stored to */
} AaczencBitWriter;

/* The bits of one channel that the ADTS CRC covers: `bits` written bits from the (word, freeBits) position, then
 * `zeroBits` zero bits. A position names the bit numbered freeBits - 1 from the least significant end of the
 * big-endian word. */
typedef struct {
  uint32_t* word;
  int32_t freeBits;
  int32_t bits;
  int32_t zeroBits;
} AaczencCrcRange;

/* program_config_element; every field holds the syntax element's value and is cut to its width when written. */
typedef struct {
  uint32_t elementInstanceTag;
  uint32_t objectType;
  uint32_t samplingFrequencyIndex;
  uint32_t numFrontChannelElements;
  uint32_t numSideChannelElements;
  uint32_t numBackChannelElements;
  uint32_t numLfeChannelElements;
  uint32_t numAssocDataElements;
  uint32_t numValidCcElements;
  uint32_t monoMixdownPresent;
  uint32_t monoMixdownElementNumber;
  uint32_t stereoMixdownPresent;
  uint32_t stereoMixdownElementNumber;
  uint32_t matrixMixdownIdxPresent;
  uint32_t matrixMixdownIdx;
  uint32_t pseudoSurroundEnable;
  uint32_t frontElementIsCpe[16];
  uint32_t frontElementTagSelect[16];
  uint32_t sideElementIsCpe[16];
  uint32_t sideElementTagSelect[16];
  uint32_t backElementIsCpe[16];
  uint32_t backElementTagSelect[16];
  uint32_t lfeElementTagSelect[16];
  uint32_t assocDataElementTagSelect[8];
  uint32_t ccElementIsIndSw[16];
  uint32_t validCcElementTagSelect[16];
  uint32_t commentFieldBytes;
  uint8_t commentFieldData[272];
} AaczencProgramConfig;

typedef struct {
  uint32_t adifId; /* 0x41444946, "ADIF" */
  uint32_t copyrightIdPresent;
  uint8_t copyrightId[9];
  uint32_t originalCopy;
  uint32_t home;
  uint32_t bitstreamType;
  uint32_t bitrate;
  uint32_t numProgramConfigElements; /* the number of elements that follow, minus 1 */
  uint32_t adifBufferFullness;
  AaczencProgramConfig programConfig[16]; /* numProgramConfigElements + 1 of them are written */
} AaczencAdifHeader;

typedef struct {
  uint32_t id;
  uint32_t layer;
  uint32_t protectionAbsent;
  uint32_t profile;
  uint32_t samplingFrequencyIndex;
  uint32_t privateBit;
  uint32_t channelConfiguration;
  uint32_t originalCopy;
  uint32_t home;
} AaczencAdtsFixedHeader;

typedef struct {
  uint32_t copyrightIdentificationBit;
  uint32_t copyrightIdentificationStart;
  uint32_t aacFrameLength;
  uint32_t adtsBufferFullness;
  uint32_t numberOfRawDataBlocksInFrame;
} AaczencAdtsVariableHeader;

/* The caller-owned encoder state; its layout is private to the core. */
typedef struct AaczencState AaczencState;

/* Sizes (state null) or lays out (state given, at least the reported size, any alignment) the state of one
 * stream. sampleRate must be one of the twelve AAC rates; bitRate is in bit/s for all channels together;
 * psyBandFlag nonzero turns on the per-band noise control. Statuses: 5 when stateSizeOut is null, 8 for a bad
 * parameter (bitRate is checked by the layout call only), 3 when a spec cannot be built. On success
 * *stateSizeOut holds the size of the block in bytes. */
AaczencStatus aaczencInit(AaczencState* state, int32_t sampleRate, int32_t channels, int32_t bitRate,
                          int32_t objectType, int32_t stereoMode, int32_t psyBandFlag, uint32_t* stateSizeOut);

/* Encodes one frame: pcm holds 1024 interleaved samples per channel (reordered in place from L R C LFE Ls Rs to
 * C L R Ls Rs LFE for six channels). The raw_data_block is written at out, any byte address, without disturbing
 * the bytes before it; *bytesOut receives its length in bytes. The block codes the input of the two calls before
 * this one. 5 when a pointer is null (nothing touched). */
AaczencStatus aaczencEncodeFrame(int16_t* pcm, uint32_t* bytesOut, uint8_t* out, AaczencState* state);

/* Getters: 5 when a pointer is null (nothing written), else 0. */
AaczencStatus aaczencGetSampleRateIndex(int32_t* out, const AaczencState* state);
AaczencStatus aaczencGetFrameCount(uint32_t* out, const AaczencState* state);
/* The CRC ranges of the last frame written, one per channel in element order; they point into that frame. */
AaczencStatus aaczencGetCrcRanges(const AaczencCrcRange** out, const AaczencState* state);
/* The program config element of the state's element map; 8 when the map does not fit the element. */
AaczencStatus aaczencGetProgramConfig(AaczencProgramConfig* out, uint32_t elementInstanceTag,
                                      const AaczencState* state);

/* Bit writer. InitBitWriter keeps the bits before the address; PutBits writes the low n bits (1..32) of value;
 * FlushBits stores the partial word merged with the memory bits behind the position and leaves the position as it
 * was; ByteAlign moves to the next byte boundary with zero bits (call FlushBits first to store them). */
void aaczencInitBitWriter(AaczencBitWriter* writer, uint8_t* address);
void aaczencPutBits(AaczencBitWriter* writer, uint32_t value, int32_t n);
void aaczencFlushBits(AaczencBitWriter* writer);
void aaczencByteAlign(AaczencBitWriter* writer);
/* Bits written since aaczencInitBitWriter. */
uint32_t aaczencBitCount(const AaczencBitWriter* writer);

/* ADTS CRC-16 (polynomial 0x8005, preset 0xFFFF, most significant bit first, no reflection, no final inversion).
 * Update feeds `bits` stored bits from a (word, freeBits) position; UpdateZeros feeds `count` zero bits. */
void aaczencCrcInit(uint32_t* crc);
void aaczencCrcUpdate(const uint32_t* word, int32_t freeBits, int32_t bits, uint32_t* crc);
void aaczencCrcUpdateZeros(int32_t count, uint32_t* crc);

/* Header writers: each writes at the writer's position, byte-aligned first where the syntax wants it, and leaves
 * the writer behind what it wrote with the partial word flushed. */
void aaczencWriteProgramConfig(const AaczencProgramConfig* config, AaczencBitWriter* writer);
void aaczencWriteAdifHeader(const AaczencAdifHeader* header, AaczencBitWriter* writer);
void aaczencWriteAdtsHeader(const AaczencAdtsFixedHeader* fixed, const AaczencAdtsVariableHeader* variable,
                            AaczencBitWriter* writer);

#ifdef __cplusplus
}
#endif

#endif /* AACZENC_H */
