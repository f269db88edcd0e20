#!/usr/bin/env python3
"""Known-answer vectors for the controller link's packet formats 1 and 2.

Written from the protocol description alone (not from the C++ code), so that a
fault in the C++ coding cannot cancel itself out. Standard library only.

    known_answers.py            print the vectors
    known_answers.py --write    rewrite data/known_answers.txt
    known_answers.py --check    fail when data/known_answers.txt is stale

The seed table of format 1 is read from resources/KeyTranslator.hex, so the
vectors follow whatever table the build compiles in.
"""
import pathlib
import random
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
OUTPUT = HERE / "data" / "known_answers.txt"

HEADER = """\
# Known-answer vectors of packet formats 1 and 2, made by tests/protocol/known_answers.py.
# One vector per line: a kind, then name=value fields separated by single spaces.
# Numbers are decimal; byte strings are lower-case hexadecimal without separators,
# "-" for no bytes. "frame" is the whole frame as it goes on the line.
#
# write   seed plain coded        format-1 write coding with the given 8-bit seed
# read    seed plain coded        format-1 read coding (counter starts at 6) with the seed
# code2   key plain coded         format-2 data coding with the given key
# f1      type first second context message key data coded frame
#                                 a format-1 frame prepared for sending with this key
#                                 (no new key): data is the plain data, coded 1 when
#                                 the data travels coded
# gap     type key frame          the message-240 frame (context 1, no data) with the
#                                 4-byte mark "IXEN" behind it (10 bytes)
# masked3 type key data frame     the message-243 frame of three masked bytes
# f2      source destination message key data frame
#                                 a format-2 frame prepared for sending with this key
"""


def load_key_translator():
    values = []
    for line in (ROOT / "resources" / "KeyTranslator.hex").read_text().splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        values += [int(v, 16) for v in line.split()]
    assert len(values) == 256, "KeyTranslator must hold 256 bytes"
    return values


KEY_TRANSLATOR = load_key_translator()


def write_encode(data, seed):
    out, s = [], seed
    for b in data:
        out.append(b ^ s)
        s = b
    return out


def read_encode(data, seed):
    out, s, c = [], seed, 6
    for b in data:
        out.append(b ^ s ^ c)
        s = b ^ c
        c = (c + 1) & 0xFF
    return out


def code2_encode(data, key):
    out, k, c = [], key, 107
    for b in data:
        t = ((c - 77 * k) & 0xFF) ^ b
        coded = ((t >> 1) | (t << 7)) & 0xFF
        out.append(coded)
        k = coded
        c = (c + 1) & 0xFF
    return out


def checksum_fix(frame, at):
    frame[at] = (frame[at] - sum(frame)) & 0xFF


def device_byte(dev_type, first, second, context):
    return (dev_type * 32 + ((context * 2) & 0x0E) + (1 if first else 0) + (0x10 if second else 0)) & 0xFF


def frame1(dev_type, first, second, context, message, key, data):
    n = len(data)
    assert n <= 1023 and 0 <= key <= 63
    header = [0x55, (key << 2) | (n >> 8), 0, n & 0xFF, device_byte(dev_type, first, second, context), message]
    seed = KEY_TRANSLATOR[header[1]]
    if dev_type == 0:
        coded = context == 2 and (message & 0xF0) != 0xF0
        body = write_encode(data, seed) if coded else list(data)
    else:
        coded = context == 1
        body = read_encode(data, seed) if coded else list(data)
    frame = header + body
    checksum_fix(frame, 2)
    return coded, frame


def frame2(source, destination, message, key, data):
    length = 10 + len(data)
    frame = [0x55, message, source, destination, length & 0xFF, length >> 8, 0, 0, key, 0] + code2_encode(data, key)
    checksum_fix(frame, 9)
    return frame


def gap_frame(dev_type, key):
    _, frame = frame1(dev_type, 0, 0, 1, 240, key, [])
    return frame + list(b"IXEN")


def masked3_frame(dev_type, key, data):
    masked = [a ^ b for a, b in zip(data, (0x5A, 0x17, 0xD2))]
    _, frame = frame1(dev_type, 0, 0, 1, 243, key, masked)
    return frame


def hexs(data):
    return "".join("%02x" % b for b in data) or "-"


def vectors():
    rng = random.Random(20261212)

    def rand_bytes(n):
        return [rng.getrandbits(8) for _ in range(n)]

    lines = []
    # The coding primitives with explicit seeds, independent of the seed table.
    for seed, n in ((0x00, 8), (0x5A, 16), (0xFF, 40), (0x13, 300)):
        plain = rand_bytes(n)
        lines.append("write seed=%d plain=%s coded=%s" % (seed, hexs(plain), hexs(write_encode(plain, seed))))
        lines.append("read seed=%d plain=%s coded=%s" % (seed, hexs(plain), hexs(read_encode(plain, seed))))
    equal_run = [0x42] * 12
    lines.append("write seed=%d plain=%s coded=%s" % (0x99, hexs(equal_run), hexs(write_encode(equal_run, 0x99))))
    for key, n in ((1, 8), (77, 33), (255, 300)):
        plain = rand_bytes(n)
        lines.append("code2 key=%d plain=%s coded=%s" % (key, hexs(plain), hexs(code2_encode(plain, key))))

    # Format-1 frames: (type, first, second, context, message, key, data length)
    f1_cases = [
        (0, 0, 0, 2, 0x35, 21, 5),       # write request, coded
        (0, 0, 0, 2, 0x8F, 1, 10),       # block write of area 8 (offset, length, data)
        (0, 1, 0, 2, 0xCF, 63, 500),     # slave flag, long write: length bits in byte 1
        (0, 0, 0, 2, 0x5F, 40, 36),
        (0, 0, 0, 1, 0x10, 17, 0),       # page read request, no data
        (0, 0, 0, 0, 0x00, 33, 1),       # identification request
        (0, 1, 0, 0, 0x00, 9, 1),
        (0, 0, 0, 3, 0x0A, 2, 0),        # live-frame request
        (0, 0, 0, 4, 0x11, 50, 1),       # command, plain
        (0, 0, 0, 6, 0x8C, 44, 12),      # OBD-module settings write, plain
        (1, 0, 0, 1, 0x10, 12, 256),     # page reply: read coding, counter wraps
        (1, 0, 0, 1, 0xB0, 61, 512),     # 512-byte reply: data longer than 256 bytes
        (2, 1, 0, 1, 0x60, 5, 256),      # slave reply
        (1, 0, 0, 1, 0x20, 28, 1023),    # the longest frame
        (1, 0, 0, 2, 0x8F, 7, 4),        # write acknowledgement, plain
        (1, 0, 0, 3, 0x0A, 19, 200),     # live frame, plain
        (4, 0, 0, 6, 0x81, 3, 20),       # OBD module reply, plain
        (1, 0, 0, 0, 0x00, 58, 93),      # identification reply, plain
    ]
    # Requests of context 2 with messages 0xF0 to 0xFF travel plain.
    f1_cases += [(0, 0, 0, 2, m, (m * 7) % 63 + 1, 4 + (m & 7)) for m in range(0xF0, 0x100)]
    for t, first, second, context, message, key, n in f1_cases:
        data = rand_bytes(n)
        coded, frame = frame1(t, first, second, context, message, key, data)
        lines.append("f1 type=%d first=%d second=%d context=%d message=%d key=%d data=%s coded=%d frame=%s"
                     % (t, first, second, context, message, key, hexs(data), int(coded), hexs(frame)))

    for key in (1, 21, 63):
        lines.append("gap type=0 key=%d frame=%s" % (key, hexs(gap_frame(0, key))))
    for key in (4, 37):
        data = rand_bytes(3)
        lines.append("masked3 type=0 key=%d data=%s frame=%s" % (key, hexs(data), hexs(masked3_frame(0, key, data))))

    # Format-2 frames: (source, destination, message, key, data length)
    f2_cases = [
        (1, 4, 5, 1, 0),        # panel information request
        (1, 4, 8, 200, 2),      # settings read with offset
        (1, 4, 127, 77, 7),     # test pattern
        (1, 4, 2, 255, 300),    # image block
        (4, 1, 5, 90, 55),      # panel information reply
        (4, 1, 8, 13, 231),
        (1, 0, 6, 128, 0),      # to destination 0
    ]
    for source, destination, message, key, n in f2_cases:
        data = rand_bytes(n)
        lines.append("f2 source=%d destination=%d message=%d key=%d data=%s frame=%s"
                     % (source, destination, message, key, hexs(data), hexs(frame2(source, destination, message, key, data))))
    return lines


def main():
    text = HEADER + "\n".join(vectors()) + "\n"
    if "--write" in sys.argv:
        OUTPUT.write_text(text)
    elif "--check" in sys.argv:
        if not OUTPUT.exists() or OUTPUT.read_text() != text:
            print("%s is stale: run %s --write" % (OUTPUT, sys.argv[0]), file=sys.stderr)
            return 1
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
