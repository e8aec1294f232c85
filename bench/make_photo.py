#!/usr/bin/env python3
"""Writes one real photograph-like JPEG file of at most SIZE bytes, as close to
it as whole quality steps allow, for the deep-check benchmarks:
make_photo.py OUT SIZE

The picture is the flower of the project's test files (2268 x 1512), decoded
with djpeg and re-encoded with cjpeg (libjpeg-turbo-progs): for SIZE of 1 MB
and more tiled 2 x 2 (4536 x 3024, 13.7 megapixels, a camera's photo), below
that scaled to a quarter (567 x 378). The quality is the highest that keeps
the file within SIZE, so its bytes are image data, as in a real archive, not
padding. SIZE takes a K or M suffix (powers of 1000).
"""
import os
import subprocess
import sys
import tempfile


def parse_size(text):
    scale = {'K': 1000, 'M': 1000 ** 2}.get(text[-1].upper(), 1)
    return int(text.rstrip('KkMm')) * scale


def picture(size):
    here = os.path.dirname(os.path.abspath(__file__))
    flower = os.path.join(here, '..', 'tests', 'data', 'jpeg', 'libjxl-testdata', 'flower',
                          'flower.png.im_q85_rgb.jpg')
    scale = ['-scale', '1/4'] if size < 1000 ** 2 else []
    ppm = subprocess.run(['djpeg', *scale, flower], check=True, capture_output=True).stdout
    if scale:
        return ppm
    magic, dims, depth, pixels = ppm.split(b'\n', 3)
    width, height = map(int, dims.split())
    row = 3 * width
    tiled = b''.join(pixels[y * row:(y + 1) * row] * 2 for y in range(height)) * 2
    return b'P6\n%d %d\n255\n' % (2 * width, 2 * height) + tiled


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out, size = sys.argv[1], parse_size(sys.argv[2])
    with tempfile.NamedTemporaryFile(suffix='.ppm') as ppm:
        ppm.write(picture(size))
        ppm.flush()
        best = None
        low, high = 10, 100
        while low <= high:  # the file grows with the quality
            quality = (low + high) // 2
            jpeg = subprocess.run(['cjpeg', '-quality', str(quality), ppm.name], check=True,
                                  capture_output=True).stdout
            if len(jpeg) <= size:
                best, low = jpeg, quality + 1
            else:
                high = quality - 1
    if best is None:
        sys.exit(f'no quality keeps the picture within {size} bytes')
    with open(out, 'wb') as f:
        f.write(best)


if __name__ == '__main__':
    main()
