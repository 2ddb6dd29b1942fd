"""Real picture files for the cases: 24-bit BMPs written here, JPEGs by ImageMagick."""

import os
import struct
import subprocess
import tempfile


def write_bmp(path, width, height, colour=(200, 120, 40)):
    """A bottom-up 24-bit Windows bitmap filled with one (r, g, b) colour."""
    stride = (width * 3 + 3) & ~3
    red, green, blue = colour
    row = bytes((blue, green, red)) * width + b'\0' * (stride - width * 3)
    pixels = row * height
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, 'wb') as out:
        out.write(header + info + pixels)


def write_jpeg(path, width, height, colour=(40, 120, 200)):
    """A baseline JPEG of one colour, converted from a BMP made here."""
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, 'source.bmp')
        write_bmp(source, width, height, colour)
        # The explicit format prefix keeps convert from guessing from odd extensions (.jpe, none).
        subprocess.run(['convert', source, 'JPEG:' + path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def write_picture(path, width=64, height=48):
    """A real picture of the kind its extension names."""
    extension = os.path.splitext(path)[1].lower()
    if extension in ('.bmp', '.dib'):
        write_bmp(path, width, height)
    elif extension in ('.jpg', '.jpe', '.jpeg'):
        write_jpeg(path, width, height)
    else:
        raise ValueError('no factory for ' + path)
