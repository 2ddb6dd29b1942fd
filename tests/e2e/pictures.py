"""Real picture files for the cases: 24-bit BMPs written here, JPEGs and PNGs by ImageMagick, WebPs
by cwebp."""

import os
import struct
import subprocess
import tempfile


def write_bmp(path, width, height, colour=(200, 120, 40), varied=False):
    """A bottom-up 24-bit Windows bitmap of one (r, g, b) colour, or, varied, of a pattern
    around it that differs from left to right, top to bottom and channel to channel."""
    stride = (width * 3 + 3) & ~3
    red, green, blue = colour
    padding = b'\0' * (stride - width * 3)
    if not varied:
        pixels = (bytes((blue, green, red)) * width + padding) * height
    else:
        rows = []
        for y in reversed(range(height)):   # the file stores the bottom row first
            down = y * 255 // max(1, height - 1)
            rows.append(bytes(channel for x in range(width) for channel in (
                (blue + 64 * ((x // 24 + y // 24) % 2)) & 255,
                (green + down) & 255,
                (red + x * 255 // max(1, width - 1)) & 255)) + padding)
        pixels = b''.join(rows)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, 'wb') as out:
        out.write(header + info + pixels)


def write_jpeg(path, width, height, colour=(40, 120, 200)):
    """A baseline JPEG of a photo-like pattern (so a flipped, mirrored or channel-swapped decode
    shows), converted from a BMP made here."""
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, 'source.bmp')
        write_bmp(source, width, height, colour, varied=True)
        # The explicit format prefix keeps convert from guessing from odd extensions (.jpe, none).
        subprocess.run(['convert', source, 'JPEG:' + path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


# How ImageMagick stores each kind of PNG made here, from the varied BMP.
PNG_FORMS = {
    # Alpha growing from clear at the left to opaque at the right, over 16-bit samples.
    'rgba16-interlaced': ['-alpha', 'set', '-channel', 'A', '-fx', 'i/w', '+channel',
                          '-depth', '16', '-interlace', 'PNG', 'PNG64:'],
    # A palette whose left quarter is clear through tRNS.
    'palette-trns': ['-colors', '64', '-alpha', 'set', '-channel', 'A', '-fx', 'i<w/4?0:1', '+channel',
                     'PNG8:'],
    'grey-4bit': ['-colorspace', 'gray', '-depth', '4', 'PNG:'],
}


def write_png(path, width, height, colour=(40, 120, 200), form='rgba16-interlaced'):
    """A PNG of the varied pattern in one of PNG_FORMS."""
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, 'source.bmp')
        write_bmp(source, width, height, colour, varied=True)
        *options, prefix = PNG_FORMS[form]
        subprocess.run(['convert', source, *options, prefix + path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def write_webp(path, width, height, colour=(40, 120, 200)):
    """A lossy WebP with alpha (cwebp): the varied pattern of write_bmp, transparent at
    the left edge and opaque at the right."""
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, 'source.bmp')
        with_alpha = os.path.join(scratch, 'source.png')
        write_bmp(source, width, height, colour, varied=True)
        subprocess.run(['convert', source, '-alpha', 'set', '-channel', 'A', '-fx', 'i/(w-1)', '+channel',
                        'PNG32:' + with_alpha], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        subprocess.run(['cwebp', '-quiet', '-q', '80', with_alpha, '-o', path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def write_picture(path, width=64, height=48, colour=None):
    """A real picture of the kind its extension names."""
    extension = os.path.splitext(path)[1].lower()
    options = {} if colour is None else {'colour': colour}
    if extension in ('.bmp', '.dib'):
        write_bmp(path, width, height, **options)
    elif extension in ('.jpg', '.jpe', '.jpeg'):
        write_jpeg(path, width, height, **options)
    elif extension == '.png':
        write_png(path, width, height, **options)
    elif extension == '.webp':
        write_webp(path, width, height, **options)
    else:
        raise ValueError('no factory for ' + path)
