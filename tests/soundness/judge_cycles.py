#!/usr/bin/env python3
"""Judges the streams of dll_soak's cycles: judge_cycles.py FOLDER CHANNELS

Every stream in FOLDER/manifest.txt must decode without a message from faad and from ffmpeg, and give back every
frame that the grabber saw: ffmpeg all of them, faad all but the first, which it leaves out. ffmpeg reads no raw
ADIF; it is told that the others are ADTS, since it takes a short one for FLAC, whose frames begin with the same
twelve bits. An ADTS stream's frame lengths must also add up to the file and count the same frames."""
import concurrent.futures
import os
import subprocess
import sys
import tempfile

FRAME = 1024


def adts_frames(data):
    count, pos = 0, 0
    while pos + 7 <= len(data):
        if data[pos] != 0xFF or data[pos + 1] & 0xF0 != 0xF0:
            return None
        length = ((data[pos + 3] & 3) << 11) | (data[pos + 4] << 3) | (data[pos + 5] >> 5)
        if length < 7:
            return None
        pos += length
        count += 1
    return count if pos == len(data) else None


def judge(folder, channels, name, header, frames):
    path = os.path.join(folder, name)
    problems = []
    if header == "adts":
        counted = adts_frames(open(path, "rb").read())
        if counted != frames:
            problems.append("%d frames seen, the ADTS lengths give %s" % (frames, counted))
        run = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-f", "aac", "-i", path, "-f", "s16le", "-"],
                             capture_output=True)
        decoded = len(run.stdout) // (2 * channels * FRAME)
        if run.returncode != 0 or run.stderr.strip() or decoded != frames:
            problems.append("ffmpeg: %d of %d frames, %s" % (decoded, frames, run.stderr.decode().strip()))
    with tempfile.NamedTemporaryFile(suffix=".raw") as raw:
        run = subprocess.run(["faad", "-f", "2", "-b", "1", "-o", raw.name, path], capture_output=True, text=True)
        messages = [line for line in (run.stdout + run.stderr).replace("\r", "\n").split("\n") if "rror" in line]
        decoded = os.path.getsize(raw.name) // (2 * channels * FRAME)
        if messages or decoded != max(frames - 1, 0):
            problems.append("faad: %d of %d frames, %s" % (decoded, frames - 1, " ".join(messages)))
    return name, problems


def main():
    folder, channels = sys.argv[1], int(sys.argv[2])
    entries = [line.split() for line in open(os.path.join(folder, "manifest.txt"))]
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(lambda e: judge(folder, channels, e[0], e[1], int(e[2])), entries))
    failures = [(name, problems) for name, problems in results if problems]
    adts = sum(1 for e in entries if e[1] == "adts")
    frames = sum(int(e[2]) for e in entries)
    print("judge_cycles: %d streams (%d ADTS, %d ADIF), %d frames; %d streams failed" %
          (len(entries), adts, len(entries) - adts, frames, len(failures)))
    for name, problems in failures[:20]:
        print("  %s: %s" % (name, "; ".join(problems)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
