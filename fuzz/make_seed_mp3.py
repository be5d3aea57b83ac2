"""Writes a 0.3 s tone as a tagged MP3 through libsndfile: the seed of the MP3 harness."""
import ctypes
import ctypes.util
import math
import sys


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


lib = ctypes.CDLL(ctypes.util.find_library("sndfile"))
lib.sf_open.restype = ctypes.c_void_p
lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
lib.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
lib.sf_close.argtypes = [ctypes.c_void_p]
SFM_WRITE, MPEG_LAYER_III = 0x20, 0x230000 | 0x0082
info = SfInfo(0, 22050, 2, MPEG_LAYER_III, 0, 0)
handle = lib.sf_open(sys.argv[1].encode(), SFM_WRITE, ctypes.byref(info))
if not handle:
    sys.exit("cannot write " + sys.argv[1])
frames = 6615
samples = (ctypes.c_float * (2 * frames))(*[0.4 * math.sin(i // 2 * (0.05 if i % 2 else 0.08)) for i in range(2 * frames)])
lib.sf_writef_float(handle, samples, frames)
lib.sf_close(handle)
