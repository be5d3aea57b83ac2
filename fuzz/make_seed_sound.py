"""Writes short tones as WAV, FLAC and Ogg Vorbis files through libsndfile, at several rates and
channel counts (mono to 6 channels, 8 to 96 kHz): the seeds of the sound-file harness.
    python3 make_seed_sound.py FOLDER"""
import ctypes
import ctypes.util
import math
import os
import sys


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


lib = ctypes.CDLL(ctypes.util.find_library("sndfile"))
lib.sf_open.restype = ctypes.c_void_p
lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
lib.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
lib.sf_close.argtypes = [ctypes.c_void_p]
SFM_WRITE = 0x20
WAV_PCM16, WAV_FLOAT, FLAC_PCM16, OGG_VORBIS = 0x010002, 0x010006, 0x170002, 0x200060
seeds = [("mono-8k.wav", WAV_PCM16, 8000, 1), ("stereo-48k.wav", WAV_FLOAT, 48000, 2),
         ("six-44k.wav", WAV_PCM16, 44100, 6), ("stereo-96k.flac", FLAC_PCM16, 96000, 2),
         ("mono-22k.flac", FLAC_PCM16, 22050, 1), ("stereo-44k.ogg", OGG_VORBIS, 44100, 2)]
for name, kind, rate, channels in seeds:
    info = SfInfo(0, rate, channels, kind, 0, 0)
    handle = lib.sf_open(os.path.join(sys.argv[1], name).encode(), SFM_WRITE, ctypes.byref(info))
    if not handle:
        sys.exit("cannot write " + name)
    frames = rate // 20
    values = [0.4 * math.sin(f * (0.05 + 0.02 * c)) for f in range(frames) for c in range(channels)]
    lib.sf_writef_float(handle, (ctypes.c_float * len(values))(*values), frames)
    lib.sf_close(handle)
