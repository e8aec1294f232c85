#!/usr/bin/env python3
"""Writes a corpus of genuine JPEG files of one size for the examination
benchmarks: make_corpus.py DIR SIZE COUNT [SOURCE.jpg]

Each file is a real JPEG image (by default hopper.jpg of the project's test files)
followed, after its EOI marker, by random bytes up to SIZE, so the header scan
sees a real header and the check figures run over every byte. Files are spread
over subfolders of 500 so that no folder grows huge. SIZE takes a K or M suffix
(powers of 1000, as in "5M" or "50K").
"""
import os
import sys


def parse_size(text):
    scale = {'K': 1000, 'M': 1000 ** 2, 'G': 1000 ** 3}.get(text[-1].upper(), 1)
    return int(text.rstrip('KkMmGg')) * scale


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    out_dir, size, count = sys.argv[1], parse_size(sys.argv[2]), int(sys.argv[3])
    here = os.path.dirname(os.path.abspath(__file__))
    source = sys.argv[4] if len(sys.argv) == 5 else os.path.join(
        here, '..', 'tests', 'data', 'jpeg', 'Pillow', 'Tests', 'images', 'hopper.jpg')
    with open(source, 'rb') as f:
        image = f.read()
    if size < len(image):
        sys.exit(f'SIZE must be at least {len(image)} bytes, the size of {source}')
    # One block of padding, cut differently per file, keeps the files distinct
    # without drawing gigabytes of random numbers.
    padding = os.urandom(size - len(image) + count)
    for i in range(count):
        folder = os.path.join(out_dir, f'{i // 500:04d}')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f'image{i:06d}.jpg'), 'wb') as f:
            f.write(image)
            f.write(padding[i:i + size - len(image)])


if __name__ == '__main__':
    main()
