#!/usr/bin/env python3
"""Encodes WAV files through the filter in the platform's graph (the example host under Wine) and has independent
decoders give the audio back: every channel in its place, to the input's last sample, for ADTS and ADIF, LC and LTP,
at every rate the encoder takes. Every ADTS frame's header, length and CRC are checked against a parse of the
stream of its own. A guitar recording in LTP left/right must sound alike to both decoders, channel by channel.
scripts/encode, beside WINE_RUN, must leave nothing of a refused or a stopped run.

roundtrip.py BUILD_DIR WINE_RUN
"""
import array
import math
import operator
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

sys.dont_write_bytecode = True  # the modules beside this script are sources, not a cache
from adts_crc import Stats, SyntaxFault, frame_crc  # noqa: E402

RATE_INDEX = {96000: 0, 88200: 1, 64000: 2, 48000: 3, 44100: 4, 32000: 5, 24000: 6, 22050: 7, 16000: 8,
              12000: 9, 11025: 10, 8000: 11}
# One tone per channel, in the input's order L R C LFE Ls Rs, so that a channel in the wrong place shows.
TONES = {2: [440.0, 1250.0], 6: [440.0, 1250.0, 700.0, 90.0, 2100.0, 3300.0]}
AMPLITUDE = 8000
# The decoders' output channels as input channels (L R C LFE Ls Rs).
DECODER_ORDER = {"ffmpeg": {2: [0, 1], 6: [0, 1, 2, 3, 4, 5]}, "faad": {2: [0, 1], 6: [0, 1, 2, 3, 4, 5]}}
FRAME = 1024
# A real recording from Debian's sonic-pi-samples, decoded to PCM with ffmpeg when the test runs.
RECORDING = "/usr/share/sonic-pi/samples/guit_em9.flac"
RECORDING_SECONDS = 2
# Long enough that the host still encodes when the test stops scripts/encode; bash lets the host finish (about a
# second) before the script's trap runs.
SIGNALLED_SECONDS = 120

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def winpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def write_wave(path, channels, rate, frames):
    tones = TONES[channels]
    data = array.array("h")
    silence = range(frames // 3, frames // 3 + 5 * FRAME)
    for n in range(frames):
        for c in range(channels):
            data.append(0 if n in silence else int(AMPLITUDE * math.sin(2 * math.pi * tones[c] * n / rate)))
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def read_raw(path, channels):
    data = open(path, "rb").read()
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    return [samples[c::channels] for c in range(channels)]


def adts_frames(stream):
    frames = []
    pos = 0
    while pos + 7 <= len(stream):
        header = stream[pos:pos + 9]
        length = ((header[3] & 3) << 11) | (header[4] << 3) | (header[5] >> 5)
        frames.append((pos, header, length))
        if length < 9:
            break
        pos += length
    return frames, pos


def check_adts(name, stream, channels, rate, profile):
    frames, end = adts_frames(stream)
    check(end == len(stream), "%s: ADTS frame lengths add up to %d of %d bytes" % (name, end, len(stream)))
    stats = Stats()
    for pos, header, length in frames:
        if header[0] != 0xFF or header[1] & 0xF0 != 0xF0:
            check(False, "%s: no syncword at %d" % (name, pos))
            return
        identifier = (header[1] >> 3) & 1
        protection_absent = header[1] & 1
        profile_field = header[2] >> 6
        rate_index = (header[2] >> 2) & 15
        channel_config = ((header[2] & 1) << 2) | (header[3] >> 6)
        if (identifier, protection_absent, profile_field, rate_index, channel_config) != (
                1 if profile == "lc" else 0, 0, 1 if profile == "lc" else 3, RATE_INDEX[rate], channels):
            check(False, "%s: header fields at %d: ID %d, protection_absent %d, profile %d, rate %d, channels %d" %
                  (name, pos, identifier, protection_absent, profile_field, rate_index, channel_config))
            return
        try:
            expected, coded = frame_crc(stream[pos:pos + length], profile == "ltp", stats)
        except SyntaxFault as fault:
            check(False, "%s: the frame at %d does not parse: %s" % (name, pos, fault))
            return
        check(coded == channels, "%s: the frame at %d holds %d channels" % (name, pos, coded))
        check(expected == (header[7] << 8 | header[8]), "%s: CRC of the frame at %d" % (name, pos))
    print("  %s: CRC checked in all %d frames: %d coded channels, %d short windows, %d with LTP data" %
          (name, len(frames), stats.coded_channels, stats.short_windows, stats.ltp_channels))
    # Most frames carry the tones; only the first ones and the input's silent stretch code silence.
    check(stats.coded_channels >= channels * len(frames) // 2, "%s: only %d coded channels in %d frames" %
          (name, stats.coded_channels, len(frames)))


def check_adif(name, stream):
    check(stream[:4] == b"ADIF", "%s: the stream starts with ADIF" % name)
    check(stream.count(b"ADIF") == 1, "%s: only one ADIF header" % name)


def decode(tool, stream_path, raw_path, channels, rate):
    if tool == "ffmpeg":
        # Told the format: a short ADTS file can pass for FLAC, whose frames begin with the same twelve bits.
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "aac", "-i", stream_path, "-f", "s16le", "-acodec",
                        "pcm_s16le", raw_path], check=True)
    else:
        # faad exits with 0 when it refuses a stream: what it refuses it reports on a line with "Error".
        result = subprocess.run(["faad", "-f", "2", "-b", "1", "-o", raw_path, stream_path], check=True,
                                capture_output=True, text=True, errors="replace")
        refusals = [line for line in (result.stdout + result.stderr).splitlines() if "Error" in line]
        check(not refusals, "faad decodes %s without errors: %s" % (stream_path, refusals[:3]))
        if rate <= 24000:
            # faad decodes a stream of 24000 Hz or less at twice its rate, as if it carried spectral band
            # replication; every other sample of its output is one of the stream's.
            return [samples[::2] for samples in read_raw(raw_path, channels)]
    return read_raw(raw_path, channels)


def delay_of(decoded, original):
    """The decoder's delay: where the first channel's tone begins, refined by correlation over the first two
    channels, whose tones differ: a lag a whole period of one tone away from the delay matches that tone only."""
    onset = next((i for i, v in enumerate(decoded[0]) if abs(v) > AMPLITUDE // 4), 0)
    start, stop = 4096, 6144
    best = max(range(max(0, onset - 256), onset + 256),
               key=lambda lag: sum(sum(map(operator.mul, decoded[c][lag + start:lag + stop], original[c][start:stop]))
                                   for c in (0, 1)))
    return best


def snr(decoded, original, lag, start, stop):
    if len(decoded) < lag + stop:
        raise IndexError("%d decoded samples, %d needed" % (len(decoded), lag + stop))
    error = list(map(operator.sub, decoded[lag + start:lag + stop], original[start:stop]))
    noise = sum(map(operator.mul, error, error))
    signal = sum(map(operator.mul, original[start:stop], original[start:stop]))
    return 10 * math.log10(signal / max(noise, 1))


def check_audio(name, decoded, original, frames):
    channels = len(original)
    lag = delay_of(decoded, original)
    check(len(decoded[0]) >= lag + frames, "%s: decoded %d samples, the input needs %d after a delay of %d" %
          (name, len(decoded[0]), frames, lag))
    if len(decoded[0]) < lag + frames:
        return
    for c in range(channels):
        whole = snr(decoded[c], original[c], lag, FRAME, frames)
        # The last samples of the input, which only the padded frame and the encoder's delayed frames carry.
        tail = snr(decoded[c], original[c], lag, frames - 256, frames)
        print("  %s channel %d: %.1f dB, last samples %.1f dB" % (name, c, whole, tail))
        check(whole > 12, "%s channel %d: %.1f dB against its own input" % (name, c, whole))
        check(tail > 6, "%s channel %d: the last samples are missing (%.1f dB)" % (name, c, tail))
        for other in range(channels):
            if other != c:
                wrong = snr(decoded[c], original[other], lag, FRAME, frames)
                check(wrong < 3, "%s channel %d looks like input channel %d" % (name, c, other))


def run_windows(wine_run, *args):
    """Runs a Windows program: its exit status and what it wrote to stderr. Its output goes through files, not
    pipes: Wine's server, which the first program starts and which outlives it by seconds, would hold a pipe
    open, and each run would wait for that server to end and start a new one."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        status = subprocess.run([wine_run, *args], stdout=out, stderr=err).returncode
        err.seek(0)
        return status, err.read().decode(errors="replace")


def encode(host, wine_run, header, profile, stereo, bitrate, source, target):
    """Runs the host; an empty string when it succeeded, else what it said."""
    status, said = run_windows(wine_run, host, "--header", header, "--profile", profile, "--stereo", stereo,
                               "--bitrate", bitrate, winpath(source), winpath(target))
    return "" if status == 0 else "exit %d: %s" % (status, said.strip())


def main():
    build, wine_run = sys.argv[1], sys.argv[2]
    host = os.path.join(build, "zorvaaac_encode.exe")
    dll = os.path.join(build, "ZorvaAAC.dll")
    subprocess.run([wine_run, "regsvr32", "/s", winpath(dll)], check=True)
    at_least = 24 * FRAME + 3  # the tone's delay search and the silent stretch need this much
    cases = [
        # channels, rate, frames, header, profile, stereo
        (2, 48000, 3 * 48000 // 2 + 333, "adts", "lc", "joint"),
        (2, 48000, 3 * 48000 // 2 + 333, "adif", "lc", "lr"),
        (2, 48000, 3 * 48000 // 2 + 333, "adts", "ltp", "ms"),
        (2, 44100, 44100 + 77, "adif", "ltp", "joint"),
        (6, 44100, 44100 + 555, "adts", "lc", "joint"),
        (6, 48000, 48000 + 1, "adif", "lc", "lr"),
        (6, 48000, 48000 + 1, "adif", "ltp", "lr"),
        (6, 44100, 44100 + 9, "adts", "ltp", "joint"),
        # The other ten rates, about a second each, in ADTS, so that every frame's CRC is checked over the bands
        # of its rate.
        (2, 96000, 96000 + 111, "adts", "lc", "lr"),
        (2, 88200, 88200 + 13, "adts", "ltp", "joint"),
        (2, 64000, 64000 + 5, "adts", "ltp", "ms"),
        (2, 32000, 32000 + 700, "adts", "lc", "ms"),
        (2, 24000, at_least, "adts", "ltp", "lr"),
        (6, 22050, at_least, "adts", "lc", "joint"),
        (2, 16000, at_least, "adts", "ltp", "joint"),
        (2, 12000, at_least, "adts", "lc", "lr"),
        (2, 11025, at_least, "adts", "ltp", "ms"),
        (6, 8000, at_least, "adts", "ltp", "lr"),
    ]
    with tempfile.TemporaryDirectory() as folder:
        jobs = []
        for i, (channels, rate, frames, header, profile, stereo) in enumerate(cases):
            source = os.path.join(folder, "in%d.wav" % i)
            write_wave(source, channels, rate, frames)
            jobs.append((cases[i], source, os.path.join(folder, "out%d.aac" % i)))
        recording = prepare_recording(folder)
        # The host runs back to back, while Wine's server is up, and the judging follows.
        failed = {}
        for (channels, rate, frames, header, profile, stereo), source, target in jobs:
            bitrate = "128000" if channels == 2 else "320000"
            failed[target] = encode(host, wine_run, header, profile, stereo, bitrate, source, target)
        if recording:
            failed[recording + ".aac"] = encode(host, wine_run, "adts", "ltp", "lr", "128000", recording,
                                                recording + ".aac")
        for (channels, rate, frames, header, profile, stereo), source, target in jobs:
            name = "%dch %d Hz %s %s %s" % (channels, rate, header, profile, stereo)
            check(not failed[target], "%s: the host failed: %s" % (name, failed[target]))
            if failed[target]:
                continue
            stream = open(target, "rb").read()
            if header == "adts":
                check_adts(name, stream, channels, rate, profile)
            else:
                check_adif(name, stream)
            original = read_raw_wave(source)
            # A raw ADIF stream has no frame lengths to split it by, which only faad reads through.
            for tool in ("ffmpeg", "faad") if header == "adts" else ("faad",):
                decoded = decode(tool, target, os.path.join(folder, "out.raw"), channels, rate)
                order = DECODER_ORDER[tool][channels]
                check_audio("%s (%s)" % (name, tool), [decoded[order.index(c)] for c in range(channels)], original,
                            frames)
        if recording:
            check_recording(recording, failed[recording + ".aac"], folder)
        check_refusals(host, wine_run, folder)
        check_script(build, wine_run, folder)
        check_extensible(host, wine_run, folder)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


def prepare_recording(folder):
    """The guitar recording as a 48000 Hz stereo WAV file, or None when the package is not installed."""
    if not os.path.exists(RECORDING):
        print("SKIP: the LTP left/right check of a real recording needs %s (Debian's sonic-pi-samples)" % RECORDING)
        return None
    source = os.path.join(folder, "recording.wav")
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", RECORDING, "-t", str(RECORDING_SECONDS), "-ar",
                    "48000", "-ac", "2", "-c:a", "pcm_s16le", source], check=True)
    return source


def check_recording(source, failure, folder):
    """LTP left/right predicts each channel of a pair on its own. Both decoders must hear every channel alike: a
    decoder that reads one channel's prediction from the other's flags loses that channel's prediction and the
    frames that predict from it, and its SNR falls far below the other's."""
    name = "recording 48000 Hz adts ltp lr"
    check(not failure, "%s: the host failed: %s" % (name, failure))
    if failure:
        return
    target = source + ".aac"
    stream = open(target, "rb").read()
    check_adts(name, stream, 2, 48000, "ltp")
    original = read_raw_wave(source)
    frames = len(original[0])
    heard = {}
    for tool in ("ffmpeg", "faad"):
        decoded = decode(tool, target, os.path.join(folder, "recording.raw"), 2, 48000)
        # Both decoders delay by whole frames: the lag is the one that matches the left channel best.
        lags = [lag for lag in range(0, 4 * FRAME + 1, FRAME) if len(decoded[0]) >= lag + frames]
        check(lags, "%s (%s): decoded %d samples of %d" % (name, tool, len(decoded[0]), frames))
        if not lags:
            return
        lag = max(lags, key=lambda lag: snr(decoded[0], original[0], lag, FRAME, frames))
        heard[tool] = [snr(decoded[c], original[c], lag, FRAME, frames) for c in range(2)]
    for c in range(2):
        print("  %s channel %d: %.1f dB under ffmpeg, %.1f dB under faad" % (name, c, heard["ffmpeg"][c],
                                                                           heard["faad"][c]))
        check(heard["faad"][c] > 20, "%s channel %d: %.1f dB under faad" % (name, c, heard["faad"][c]))
        check(abs(heard["ffmpeg"][c] - heard["faad"][c]) <= 0.5, "%s channel %d: %.1f dB under ffmpeg against %.1f "
              "dB under faad" % (name, c, heard["ffmpeg"][c], heard["faad"][c]))


def no_audio(path):
    """A stereo WAV file with a header and no audio."""
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(48000)


def check_refusals(host, wine_run, folder):
    """Inputs the encoder cannot take: a clear message, a nonzero exit and no output."""
    def mono(path):
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(48000)
            w.writeframes(bytes(4000))

    def eight_bit(path):
        with wave.open(path, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(1)
            w.setframerate(48000)
            w.writeframes(bytes(4000))

    def odd_rate(path):
        write_wave(path, 2, 7000, 2000)

    def garbage(path):
        open(path, "wb").write(b"RIFX" + bytes(100))

    cases = [("a missing file", None, "cannot open"), ("mono", mono, "2 or 6 channels"),
             ("8-bit", eight_bit, "16-bit PCM"), ("7000 Hz", odd_rate, "7000 Hz"), ("garbage", garbage, "not a WAV"),
             ("a header without audio", no_audio, "holds no audio")]
    for name, make, message in cases:
        source = os.path.join(folder, "refused.wav")
        target = os.path.join(folder, "refused.aac")
        if os.path.exists(source):
            os.remove(source)
        if make:
            make(source)
        status, said = run_windows(wine_run, host, winpath(source), winpath(target))
        check(status != 0, "%s: the host exits with an error" % name)
        check(message in said, "%s: the message says why: %s" % (name, said.strip()))
        check(not os.path.exists(target) and not os.path.exists(target + ".part"), "%s: no output is left" % name)
    status, said = run_windows(wine_run, host, "--profile", "main", "in.wav", "out.aac")
    check(status == 2 and "bad value" in said, "an unknown profile is refused: %s" % said)


def check_script(build, wine_run, folder):
    """scripts/encode, run on this build, leaves nothing when the host refuses its input or when a signal stops it
    while it encodes: no output, no part file, no directory that it made for them."""
    script = os.path.join(os.path.dirname(wine_run), "encode")

    def start(source, target, err=subprocess.DEVNULL):
        # SIGINT back at its default, in case this test was started with it ignored, which the script inherits.
        return subprocess.Popen([script, source, target], env=dict(os.environ, ZVKS_WINDOWS_BUILD=build),
                                stdout=subprocess.DEVNULL, stderr=err,
                                preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))

    def left(directory):
        return [os.path.join(path, name) for path, _, names in os.walk(directory) for name in names + [""]]

    source = os.path.join(folder, "header_only.wav")
    no_audio(source)
    made = os.path.join(folder, "made")
    with tempfile.TemporaryFile() as err:
        status = start(source, os.path.join(made, "deeper", "out.aac"), err).wait()
        err.seek(0)
        said = err.read().decode(errors="replace")
    check(status != 0, "scripts/encode exits with an error for a header without audio")
    check("holds no audio" in said, "scripts/encode passes on why the host refused: %s" % said.strip())
    check(not os.path.exists(made), "scripts/encode leaves nothing of a refused run: %s" % left(made))

    # SIGINT to the script alone, as kill -INT sends it: bash ignores it unless trapped, and the host's output would
    # stay. A terminal's Ctrl-C reaches the host as well, which then fails on its own.
    source = os.path.join(folder, "long.wav")
    with wave.open(source, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(48000)
        # One second of a tone, written again and again: write_wave's loop over every sample would take seconds here.
        second = [int(AMPLITUDE * math.sin(2 * math.pi * 440.0 * n / 48000)) for n in range(48000) for _ in (0, 1)]
        w.writeframes(struct.pack("<%dh" % len(second), *second) * SIGNALLED_SECONDS)
    made = os.path.join(folder, "stopped")
    target = os.path.join(made, "out.aac")
    run = start(source, target)
    while not os.path.exists(target + ".part") and run.poll() is None:
        time.sleep(0.01)
    check(run.poll() is None, "scripts/encode ended before the host began to write: exit %s" % run.returncode)
    run.send_signal(signal.SIGINT)
    status = run.wait()
    check(status != 0, "scripts/encode stopped by SIGINT exits with an error, not %d" % status)
    check(not os.path.exists(made), "scripts/encode leaves nothing of a stopped run: %s" % left(made))


def check_extensible(host, wine_run, folder):
    """A 5.1 file in WAVE_FORMAT_EXTENSIBLE, as ffmpeg writes one, goes through with its channels in place."""
    levels = [1.0, 0.5, 0.3, 0.1, 0.7, 0.2]
    source = os.path.join(folder, "extensible.wav")
    target = os.path.join(folder, "extensible.aac")
    pan = "pan=5.1|" + "|".join("c%d=%.1f*c0" % (c, level) for c, level in enumerate(levels))
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=500:duration=2:sample_rate=48000",
                    "-filter_complex", pan, "-c:a", "pcm_s16le", source], check=True)
    status, said = run_windows(wine_run, host, winpath(source), winpath(target))
    check(status == 0, "extensible 5.1: the host failed: %s" % said.strip())
    if status != 0:
        return
    decoded = decode("ffmpeg", target, os.path.join(folder, "extensible.raw"), 6, 48000)
    rms = [math.sqrt(sum(v * v for v in channel[4096:40000]) / 35904) for channel in decoded]
    for c, level in enumerate(levels):
        check(abs(rms[c] / rms[0] - level) < 0.05, "extensible 5.1 channel %d: level %.2f, not %.1f" %
              (c, rms[c] / rms[0], level))


def read_raw_wave(path):
    with wave.open(path, "rb") as w:
        channels = w.getnchannels()
        data = w.readframes(w.getnframes())
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    return [samples[c::channels] for c in range(channels)]


if __name__ == "__main__":
    sys.exit(main())
