#!/usr/bin/env python3
"""Writes seed inputs for the fuzz target into OUT_DIR: every sample rate with 1, 2, 6 and 8 channels at common
bit rates, LC or LTP, each stereo mode and level, over tones and noise. seeds.py OUT_DIR [PCM_SAMPLES]"""
import math
import os
import random
import struct
import sys

out = sys.argv[1]
samples = int(sys.argv[2]) if len(sys.argv) > 2 else 4096
os.makedirs(out, exist_ok=True)
random.seed(1)
for rate in range(12):
    for channels in (1, 2, 6, 8):
        mode = random.randrange(4)
        kind = (4 if rate % 3 == 0 else 2) | mode << 3  # LTP at every third rate
        head = bytes([rate, channels]) + struct.pack(">i", 64000 * channels) + bytes([kind, 2 * random.randrange(6)])
        pcm = b"".join(struct.pack("<h", int(8000 * math.sin(k * 0.05 * (rate + 1)) + random.gauss(0, 2000)))
                       for k in range(samples))
        with open(os.path.join(out, "seed-%02d-%d" % (rate, channels)), "wb") as f:
            f.write(head + pcm)
