#!/usr/bin/env python3
"""The DLL writes the native core's stream: the same bytes, which ffmpeg and faad decode.

  dll_core_test.py core CORE_SOAK          the native core, through core_soak's file command
  dll_core_test.py dll BUILD_DIR WINE_RUN  ZorvaAAC.dll in a graph under Wine, through the example host

Both modes encode the same signals with the same settings and must find the pinned SHA-256 of each stream, which
the native core writes: the two modes together show that the DLL's bytes are the core's. Each stream must also
decode without a message from either decoder, every channel in its place with at least its pinned SNR. A change of
the encoder's output that is meant changes the pins, and the pinned streams' hashes in the encoder's tests.
"""
import hashlib
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

FRAME = 1024
CODEC_DELAY = 2048  # samples; faad leaves out the first frame, so 1024 of them
STEREO = {"mono": 0, "lr": 1, "ms": 2, "joint": 3}

# name: channels, rate, profile, stereo mode, bit rate, SHA-256 of the stream, least SNR in dB of any channel
CASES = {
    "lc_joint":
        (2, 48000, "lc", "joint", 128000, "e66cc859e629425e88b10a7fbdc407a22d525802d21194ea34992446e767343e", 23.0),
    "ltp_left_right":
        (2, 44100, "ltp", "lr", 96000, "2d9e6f36e7a312a10dad1da556a00db56d71e8b0acf234c901e43f09ed7467de", 22.0),
    "lc_5_1":
        (6, 48000, "lc", "joint", 320000, "e7ff17c817299f9effc8a0b5b11c2abc4b77ded83625c29f5dd1f4ea584c93b7", 22.0),
}
SAMPLES = 2 * 48000 + 333  # a last part frame, which both complete with silence

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def signal(channels, rate):
    """Chords, one voicing a channel, over a little noise from a linear congruential generator, with clicks."""
    noise = 99
    out = []
    for n in range(SAMPLES):
        t = n / rate
        for c in range(channels):
            noise = (noise * 1664525 + 1013904223) & 0xFFFFFFFF
            v = sum(math.sin(2 * math.pi * f * (1 + 0.25 * c) * t) / (h + 1)
                    for h, f in enumerate((220.0, 277.2, 329.6)))
            v = 5000 * v + ((noise >> 20) - 2048) * 0.3 + (9000 if n % 24000 < 16 else 0)
            out.append(max(-32768, min(32767, int(round(v)))))
    return out


def winpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def encode_dll(build, wine_run, folder, name, pcm, case):
    channels, rate, profile, stereo, bitrate = case[:5]
    source = os.path.join(folder, name + ".wav")
    target = os.path.join(folder, name + ".aac")
    with wave.open(source, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % len(pcm), *pcm))
    run = subprocess.run([wine_run, os.path.join(build, "zorvaaac_encode.exe"), "--header", "adts", "--profile",
                          profile, "--stereo", stereo, "--bitrate", str(bitrate), winpath(source), winpath(target)],
                         capture_output=True, text=True)
    check(run.returncode == 0, "%s: the host failed: %s" % (name, run.stderr.strip()))
    return open(target, "rb").read() if run.returncode == 0 else b""


def encode_core(program, folder, name, pcm, case):
    channels, rate, profile, stereo, bitrate = case[:5]
    source = os.path.join(folder, name + ".raw")
    target = os.path.join(folder, name + ".aac")
    open(source, "wb").write(struct.pack("<%dh" % len(pcm), *pcm))
    run = subprocess.run([program, "file", source, target, str(rate), str(channels), str(bitrate), profile,
                          str(STEREO[stereo])], capture_output=True, text=True)
    check(run.returncode == 0, "%s: core_soak failed: %s" % (name, run.stderr.strip()))
    return open(target, "rb").read() if run.returncode == 0 else b""


def decode(tool, path, folder, channels):
    raw = os.path.join(folder, "decoded.raw")
    if tool == "ffmpeg":
        run = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "aac", "-i", path, "-f", "s16le", raw],
                             capture_output=True, text=True)
        messages = run.stderr.strip()
    else:
        # faad exits with 0 whatever happens: its error lines say whether it refused the stream.
        run = subprocess.run(["faad", "-f", "2", "-b", "1", "-o", raw, path], capture_output=True, text=True)
        messages = " ".join(line for line in (run.stdout + run.stderr).replace("\r", "\n").split("\n")
                            if "rror" in line)
    data = open(raw, "rb").read() if os.path.exists(raw) else b""
    return struct.unpack("<%dh" % (len(data) // 2), data), run.returncode == 0 and not messages, messages


def worst_snr(decoded, pcm, channels, delay):
    """The lowest SNR of the channels but the LFE of 5.1, which keeps only the lowest frequencies."""
    worst = 1000.0
    frames = len(pcm) // channels
    for c in (0, 1, 2, 4, 5) if channels == 6 else range(channels):
        signal_energy = noise_energy = 0.0
        for n in range(FRAME, frames - FRAME):
            x = pcm[n * channels + c]
            k = (n + delay) * channels + c
            y = decoded[k] if k < len(decoded) else 0
            signal_energy += x * x
            noise_energy += (y - x) ** 2
        worst = min(worst, 10 * math.log10(signal_energy / max(noise_energy, 1.0)))
    return worst


def main():
    mode = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        if mode == "dll":
            subprocess.run([sys.argv[3], "regsvr32", "/s", winpath(os.path.join(sys.argv[2], "ZorvaAAC.dll"))],
                           check=True)
        for name, case in CASES.items():
            channels, rate = case[0], case[1]
            pinned, least = case[5], case[6]
            pcm = signal(channels, rate)
            if mode == "dll":
                stream = encode_dll(sys.argv[2], sys.argv[3], folder, name, pcm, case)
            else:
                stream = encode_core(sys.argv[2], folder, name, pcm, case)
            if not stream:
                continue
            digest = hashlib.sha256(stream).hexdigest()
            check(digest == pinned, "%s: the stream's SHA-256 is %s, the core's is %s" % (name, digest, pinned))
            path = os.path.join(folder, name + ".aac")
            for tool, delay in (("ffmpeg", CODEC_DELAY), ("faad", CODEC_DELAY - FRAME)):
                decoded, ok, messages = decode(tool, path, folder, channels)
                check(ok, "%s: %s refused the stream: %s" % (name, tool, messages))
                snr = worst_snr(decoded, pcm, channels, delay)
                print("  %s (%s): %d bytes, %s, worst channel %.1f dB" %
                      (name, tool, len(stream), "the core's bytes" if digest == pinned else "other bytes", snr))
                check(snr >= least, "%s: %s gives %.1f dB, below %.1f" % (name, tool, snr, least))
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
