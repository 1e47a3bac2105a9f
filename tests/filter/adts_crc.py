"""The ADTS CRC of a frame, computed from the stream alone: a parser of the raw data block finds the bits of each
channel that the CRC protects, and a bitwise CRC-16 runs over them.

The CRC covers the 56 bits of the fixed and variable header, then for each channel in element order: a single
channel or low-frequency element from its element_instance_tag, at most 192 bits, topped up with zero bits to
192; a channel pair from its element_instance_tag over both channels, at most 192 bits, topped up to 192, and
from the start of its second individual_channel_stream, at most 128 bits, topped up to 128.
"""
from aac_codebooks import SCALEFACTOR, SPECTRUM

# Scalefactor-band offsets of the long window and of one short window at each rate, as the header's
# sampling_frequency_index numbers them; rates with the same bands share a list.
# 96000, 88200
LONG_96 = [0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 64, 72, 80, 88, 96, 108, 120, 132, 144, 156, 172,
           188, 212, 240, 276, 320, 384, 448, 512, 576, 640, 704, 768, 832, 896, 960, 1024]
# 96000, 88200, 64000
SHORT_96 = [0, 4, 8, 12, 16, 20, 24, 32, 40, 48, 64, 92, 128]
# 64000
LONG_64 = [0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 64, 72, 80, 88, 100, 112, 124, 140, 156, 172, 192,
           216, 240, 268, 304, 344, 384, 424, 464, 504, 544, 584, 624, 664, 704, 744, 784, 824, 864, 904, 944, 984,
           1024]
# 48000, 44100
LONG_48 = [0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72, 80, 88, 96, 108, 120, 132, 144, 160, 176, 196, 216,
           240, 264, 292, 320, 352, 384, 416, 448, 480, 512, 544, 576, 608, 640, 672, 704, 736, 768, 800, 832, 864, 896,
           928, 1024]
# 48000, 44100, 32000
SHORT_48 = [0, 4, 8, 12, 16, 20, 28, 36, 44, 56, 68, 80, 96, 112, 128]
# 32000
LONG_32 = [0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72, 80, 88, 96, 108, 120, 132, 144, 160, 176, 196, 216,
           240, 264, 292, 320, 352, 384, 416, 448, 480, 512, 544, 576, 608, 640, 672, 704, 736, 768, 800, 832, 864, 896,
           928, 960, 992, 1024]
# 24000, 22050
LONG_24 = [0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 52, 60, 68, 76, 84, 92, 100, 108, 116, 124, 136, 148, 160, 172,
           188, 204, 220, 240, 260, 284, 308, 336, 364, 396, 432, 468, 508, 552, 600, 652, 704, 768, 832, 896, 960,
           1024]
# 24000, 22050
SHORT_24 = [0, 4, 8, 12, 16, 20, 24, 28, 36, 44, 52, 64, 76, 92, 108, 128]
# 16000, 12000, 11025
LONG_16 = [0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 100, 112, 124, 136, 148, 160, 172, 184, 196, 212, 228, 244,
           260, 280, 300, 320, 344, 368, 396, 424, 456, 492, 532, 572, 616, 664, 716, 772, 832, 896, 960, 1024]
# 16000, 12000, 11025
SHORT_16 = [0, 4, 8, 12, 16, 20, 24, 28, 32, 40, 48, 60, 72, 88, 108, 128]
# 8000
LONG_8 = [0, 12, 24, 36, 48, 60, 72, 84, 96, 108, 120, 132, 144, 156, 172, 188, 204, 220, 236, 252, 268, 288, 308, 328,
          348, 372, 396, 420, 448, 476, 508, 544, 580, 620, 664, 712, 764, 820, 880, 944, 1024]
# 8000
SHORT_8 = [0, 4, 8, 12, 16, 20, 24, 28, 36, 44, 52, 60, 72, 88, 108, 128]
BAND_OFFSETS = [
    (LONG_96, SHORT_96),  # 96000
    (LONG_96, SHORT_96),  # 88200
    (LONG_64, SHORT_96),  # 64000
    (LONG_48, SHORT_48),  # 48000
    (LONG_48, SHORT_48),  # 44100
    (LONG_32, SHORT_48),  # 32000
    (LONG_24, SHORT_24),  # 24000
    (LONG_24, SHORT_24),  # 22050
    (LONG_16, SHORT_16),  # 16000
    (LONG_16, SHORT_16),  # 12000
    (LONG_16, SHORT_16),  # 11025
    (LONG_8, SHORT_8),  # 8000
]
EIGHT_SHORT_SEQUENCE = 2
ID_SCE, ID_CPE, ID_LFE, ID_END = 0, 1, 3, 7
MAX_LTP_LONG_SFB = 40
# Spectrum books: (values a codeword, largest absolute value, whether the codeword carries the signs).
BOOK_SHAPE = {1: (4, 1, True), 2: (4, 1, True), 3: (4, 2, False), 4: (4, 2, False), 5: (2, 4, True),
              6: (2, 4, True), 7: (2, 7, False), 8: (2, 7, False), 9: (2, 12, False), 10: (2, 12, False),
              11: (2, 16, False)}
ESCAPE = 16


class SyntaxFault(Exception):
    """The frame holds something that the syntax, or this encoder, does not write."""


class Bits:
    def __init__(self, data):
        self.bits = [(byte >> (7 - i)) & 1 for byte in data for i in range(8)]
        self.pos = 0

    def read(self, n):
        if self.pos + n > len(self.bits):
            raise SyntaxFault("read past the end of the frame")
        value = 0
        for _ in range(n):
            value = (value << 1) | self.bits[self.pos]
            self.pos += 1
        return value


class Codebook:
    def __init__(self, codewords):
        self.codes = {(len(c), int(c, 2)): i for i, c in enumerate(codewords)}
        self.longest = max(len(c) for c in codewords)

    def read(self, r):
        value = 0
        for length in range(1, self.longest + 1):
            value = (value << 1) | r.read(1)
            index = self.codes.get((length, value))
            if index is not None:
                return index
        raise SyntaxFault("no codeword at bit %d" % r.pos)


SCALEFACTOR_BOOK = Codebook(SCALEFACTOR)
SPECTRUM_BOOKS = {book: Codebook(codes) for book, codes in SPECTRUM.items()}


class Stats:
    """What the parsed frames held, so that a test can tell that real audio went through the CRC."""

    def __init__(self):
        self.coded_channels = 0
        self.short_windows = 0
        self.ltp_channels = 0


def ltp_data(r, max_sfb, stats):
    r.read(11 + 3)  # ltp_lag, ltp_coef
    r.read(min(max_sfb, MAX_LTP_LONG_SFB))  # ltp_long_used
    stats.ltp_channels += 1


def ics_info(r, ltp, common_window, stats):
    """Returns (max_sfb, group lengths, short)."""
    r.read(1)  # ics_reserved_bit
    window_sequence = r.read(2)
    r.read(1)  # window_shape
    if window_sequence == EIGHT_SHORT_SEQUENCE:
        max_sfb = r.read(4)
        grouping = r.read(7)
        groups = [1]
        for i in range(7):
            if (grouping >> (6 - i)) & 1:
                groups[-1] += 1
            else:
                groups.append(1)
        stats.short_windows += 1
        return max_sfb, groups, True
    max_sfb = r.read(6)
    if r.read(1):  # predictor_data_present
        if not ltp:
            raise SyntaxFault("prediction in a stream without LTP")
        for _ in range(2 if common_window else 1):
            if r.read(1):  # ltp_data_present
                ltp_data(r, max_sfb, stats)
    return max_sfb, [1], False


def section_data(r, info):
    max_sfb, groups, short = info
    length_bits, escape = (3, 7) if short else (5, 31)
    sections = []
    for _ in groups:
        group = []
        band = 0
        while band < max_sfb:
            book = r.read(4)
            length = 0
            while True:
                step = r.read(length_bits)
                length += step
                if step != escape:
                    break
            group.append((book, band, band + length))
            band += length
        if band != max_sfb:
            raise SyntaxFault("sections cover %d of %d bands" % (band, max_sfb))
        sections.append(group)
    return sections


def scale_factor_data(r, sections):
    for group in sections:
        for book, start, end in group:
            if book == 13:
                raise SyntaxFault("noise bands")
            if book != 0:
                for _ in range(start, end):
                    SCALEFACTOR_BOOK.read(r)


def spectral_data(r, info, sections, offsets):
    _, groups, _ = info
    coded = False
    for length, group in zip(groups, sections):
        for book, start, end in group:
            if book == 0 or book > 11:
                continue
            coded = True
            size, largest, signed = BOOK_SHAPE[book]
            base = 2 * largest + 1 if signed else largest + 1
            for _ in range((offsets[end] - offsets[start]) * length // size):
                index = SPECTRUM_BOOKS[book].read(r)
                values = [(index // base ** (size - 1 - i)) % base for i in range(size)]
                if not signed:
                    r.read(sum(1 for v in values if v))  # sign bits
                for v in values:
                    if book == 11 and v == ESCAPE:
                        prefix = 0
                        while r.read(1):
                            prefix += 1
                        r.read(prefix + 4)
    return coded


def individual_channel_stream(r, info, ltp, bands, stats):
    """`bands`: the long and the short window's band offsets at the stream's rate."""
    r.read(8)  # global_gain
    if info is None:
        info = ics_info(r, ltp, False, stats)
    offsets = bands[1] if info[2] else bands[0]
    if info[0] > len(offsets) - 1:
        raise SyntaxFault("max_sfb %d of %d bands" % (info[0], len(offsets) - 1))
    sections = section_data(r, info)
    scale_factor_data(r, sections)
    if r.read(1) or r.read(1) or r.read(1):  # pulse, tns, gain control
        raise SyntaxFault("pulse, TNS or gain control data")
    if spectral_data(r, info, sections, offsets):
        stats.coded_channels += 1


def protected_ranges(raw, ltp, bands, stats):
    """The (first bit, written bits, bits with the zeros) of each channel in the raw data block `raw`, and the bit
    behind ID_END."""
    r = Bits(raw)
    ranges = []
    while True:
        element = r.read(3)
        if element == ID_END:
            break
        tag = r.pos
        r.read(4)  # element_instance_tag
        if element in (ID_SCE, ID_LFE):
            individual_channel_stream(r, None, ltp, bands, stats)
            ranges.append((tag, min(r.pos - tag, 192), 192))
        elif element == ID_CPE:
            info = None
            if r.read(1):  # common_window
                info = ics_info(r, ltp, True, stats)
                mask = r.read(2)
                if mask == 1:
                    r.read(info[0] * len(info[1]))  # ms_used
                elif mask == 3:
                    raise SyntaxFault("reserved ms_mask_present")
            individual_channel_stream(r, info, ltp, bands, stats)
            second = r.pos
            individual_channel_stream(r, info, ltp, bands, stats)
            ranges.append((tag, min(r.pos - tag, 192), 192))
            ranges.append((second, min(r.pos - second, 128), 128))
        else:
            raise SyntaxFault("element %d" % element)
    return r, ranges, r.pos


def crc16(bits, crc=0xFFFF):
    """CRC-16 with generator x^16 + x^15 + x^2 + 1, preset 0xFFFF, first bit first, no reflection or inversion."""
    for bit in bits:
        top = (crc >> 15) & 1
        crc = (crc << 1) & 0xFFFF
        if top ^ bit:
            crc ^= 0x8005
    return crc


def frame_crc(frame, ltp, stats):
    """The CRC that a protected ADTS frame (header with its CRC field, then one raw data block) must carry, and the
    channels its raw data block holds. The bands are those of the rate that the header names. Raises SyntaxFault
    when the block does not parse to the frame's end."""
    rate_index = (frame[2] >> 2) & 15
    if rate_index >= len(BAND_OFFSETS):
        raise SyntaxFault("sampling_frequency_index %d" % rate_index)
    r, ranges, end = protected_ranges(frame[9:], ltp, BAND_OFFSETS[rate_index], stats)
    if (end + 7) // 8 != len(frame) - 9:
        raise SyntaxFault("the raw data block ends at byte %d of %d" % ((end + 7) // 8, len(frame) - 9))
    bits = Bits(frame[:7]).bits
    for start, count, room in ranges:
        bits += r.bits[start:start + count] + [0] * (room - count)
    return crc16(bits), len(ranges)
