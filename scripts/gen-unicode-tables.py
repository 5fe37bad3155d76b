#!/usr/bin/env python3
"""Generates foundation/core/UnicodeTablesData.inc from UnicodeData.txt 4.0.0.

The output holds the five run-length-compressed blobs (category pages, category page
index, delta pages, lower-case and upper-case page indexes) as C++ byte arrays, plus the counts
the C++ side checks at compile time.

Rules:
  * fields 2 (general category), 12 (simple uppercase) and 13 (simple lowercase) of every line;
  * only the listed lines are classified: of a "<..., First>"/"<..., Last>" pair only the two
    bounds carry the category, the code points between them read 0;
  * coverage 0 .. 0x2FA1D (limit 195102); category pages of 128 one-byte values, 1525 blocks;
    delta pages of 512 16-bit deltas (mapped - code point), 382 blocks per mapping; identical
    pages are stored once, numbered in order of first use; the lower-case mapping's distinct
    pages come first, then the upper-case mapping's (each with its own all-zero page), which
    gives 18 delta pages;
  * byte runs: b < 0x80 is one byte of value b; 0xC0 | (n - 1) v is n = 1..64 bytes of v;
    0x80 | ((n - 65) >> 8), (n - 65) & 0xFF, v is n = 65..16448 bytes of v. Runs are greedy;
  * delta runs: a value is two bytes, high first, holding the delta's low 15 bits (bit 15 clear),
    so a single value needs no header; runs use the same headers followed by one value.

Usage:
  gen-unicode-tables.py                 write the .inc beside UnicodeTables.cpp
  gen-unicode-tables.py --output FILE   write FILE instead
  gen-unicode-tables.py --check         exit 1 if the checked-in .inc differs from the output
  gen-unicode-tables.py --stats         print the page counts and blob sizes
"""

import argparse
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DEFAULT_DATA = os.path.join(ROOT, "foundation", "core", "data", "UnicodeData-4.0.0.txt")
DEFAULT_OUTPUT = os.path.join(ROOT, "foundation", "core", "UnicodeTablesData.inc")

LIMIT = 0x2FA1E  # 195102
CATEGORY_PAGE = 128
DELTA_PAGE = 512
CATEGORY_BLOCKS = 1525
DELTA_BLOCKS = 382
# 119 category pages with content (15232 bytes); the 4.0.0 data has 119 distinct pages that are
# not all zero, plus the all-zero page that every unassigned block needs, so 120 (15360 bytes).
EXPECTED_CATEGORY_PAGES = 120
# 9 distinct lower-case pages followed by 9 distinct upper-case pages (each pool with its own
# all-zero page), 18 pages of 512 = 9216 values as expected.
EXPECTED_DELTA_PAGES = 18

CATEGORY_VALUES = {
    "Cn": 0x00,
    "Lo": 0x10, "Lu": 0x11, "Ll": 0x12, "Lt": 0x13, "Lm": 0x14,
    "Mn": 0x21, "Mc": 0x22, "Me": 0x23,
    "Nl": 0x30, "No": 0x30, "Nd": 0x31,
    "Po": 0x40, "Pc": 0x41, "Pd": 0x42, "Ps": 0x43, "Pe": 0x44, "Pi": 0x45, "Pf": 0x46,
    "So": 0x50, "Sm": 0x51, "Sc": 0x52, "Sk": 0x53,
    "Zs": 0x61, "Zl": 0x62, "Zp": 0x63,
    "Cc": 0x71, "Cf": 0x72, "Cs": 0x73, "Co": 0x74,
}


def read_data(path):
    """Answers (categories, lower deltas, upper deltas) over the covered code points."""
    categories = [0] * (CATEGORY_BLOCKS * CATEGORY_PAGE)
    lower = [0] * (DELTA_BLOCKS * DELTA_PAGE)
    upper = [0] * (DELTA_BLOCKS * DELTA_PAGE)
    highest = -1
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line:
                continue
            fields = line.split(";")
            if len(fields) != 15:
                sys.exit(f"{path}:{number}: expected 15 fields, found {len(fields)}")
            cp = int(fields[0], 16)
            if cp <= highest:
                sys.exit(f"{path}:{number}: code points out of order")
            highest = cp
            if cp >= LIMIT:
                # Beyond the coverage: the lookups' outside rule answers these.
                continue
            categories[cp] = CATEGORY_VALUES[fields[2]]
            for field, table in ((fields[13], lower), (fields[12], upper)):
                if field:
                    delta = int(field, 16) - cp
                    if not -16384 <= delta <= 16383:
                        sys.exit(f"{path}:{number}: delta {delta} does not fit 15 bits")
                    table[cp] = delta
    last_covered = max(cp for cp in range(LIMIT) if categories[cp])
    if last_covered != LIMIT - 1:
        sys.exit(f"the last covered code point is {last_covered:#x}, expected {LIMIT - 1:#x}")
    return categories, lower, upper


def paginate(values, size, pages, numbers):
    """Splits values into pages of size, adding new distinct pages to pages (a list of tuples,
    numbered by numbers: page -> number); answers the page number of every block."""
    index = []
    for start in range(0, len(values), size):
        page = tuple(values[start:start + size])
        if page not in numbers:
            numbers[page] = len(pages)
            pages.append(page)
        index.append(numbers[page])
    return index


def runs(values):
    """Answers (value, length) for each maximal run of equal values."""
    out = []
    for v in values:
        if out and out[-1][0] == v:
            out[-1][1] += 1
        else:
            out.append([v, 1])
    return out


def run_header(length):
    if length <= 64:
        return [0xC0 | (length - 1)]
    extra = length - 65
    return [0x80 | (extra >> 8), extra & 0xFF]


def compress_bytes(values):
    out = []
    for value, length in runs(values):
        assert 0 <= value <= 0xFF
        while length:
            if length == 1 and value < 0x80:
                out.append(value)
                length = 0
                continue
            n = min(length, 16448)
            out += run_header(n) + [value]
            length -= n
    return out


def compress_deltas(values):
    out = []
    for value, length in runs(values):
        raw = value & 0x7FFF
        pair = [raw >> 8, raw & 0xFF]
        while length:
            if length == 1:
                out += pair
                length = 0
                continue
            n = min(length, 16448)
            out += run_header(n) + pair
            length -= n
    return out


# Reference expanders, the same algorithm as the C++ one, used to check the blobs before they are written.
def expand(blob, n, value_size, value_at):
    """Runs of `value_size`-byte values, each read by value_at(blob, offset)."""
    out, i = [], 0
    while i < len(blob):
        if len(out) == n:
            return None
        b = blob[i]
        if b < 0x80:
            count, vi = 1, i
        elif b >= 0xC0:
            count, vi = (b & 0x3F) + 1, i + 1
        else:
            if i + 1 >= len(blob):
                return None
            count, vi = (((b & 0x3F) << 8) | blob[i + 1]) + 65, i + 2
        if vi + value_size > len(blob) or len(out) + count > n:
            return None
        out += [value_at(blob, vi)] * count
        i = vi + value_size
    return out if len(out) == n else None


def expand_bytes(blob, n):
    return expand(blob, n, 1, lambda blob, at: blob[at])


def delta_at(blob, at):
    raw = ((blob[at] << 8) | blob[at + 1]) & 0x7FFF
    return raw - 0x8000 if raw & 0x4000 else raw


def expand_deltas(blob, n):
    return expand(blob, n, 2, delta_at)


def build(data_path):
    categories, lower, upper = read_data(data_path)

    category_pages, category_numbers = [], {}
    category_index = paginate(categories, CATEGORY_PAGE, category_pages, category_numbers)
    delta_pages = []
    lower_index = paginate(lower, DELTA_PAGE, delta_pages, {})
    upper_index = paginate(upper, DELTA_PAGE, delta_pages, {})

    assert len(category_index) == CATEGORY_BLOCKS and len(lower_index) == DELTA_BLOCKS
    if len(category_pages) != EXPECTED_CATEGORY_PAGES or len(delta_pages) != EXPECTED_DELTA_PAGES:
        sys.exit(f"page counts {len(category_pages)}/{len(delta_pages)} differ from the expected "
                 f"{EXPECTED_CATEGORY_PAGES}/{EXPECTED_DELTA_PAGES}")

    flat_category_pages = [v for page in category_pages for v in page]
    flat_delta_pages = [v for page in delta_pages for v in page]
    blobs = {
        "CategoryPages": (compress_bytes(flat_category_pages), flat_category_pages, False),
        "CategoryIndex": (compress_bytes(category_index), category_index, False),
        "DeltaPages": (compress_deltas(flat_delta_pages), flat_delta_pages, True),
        "LowerIndex": (compress_bytes(lower_index), lower_index, False),
        "UpperIndex": (compress_bytes(upper_index), upper_index, False),
    }
    for name, (blob, plain, is_delta) in blobs.items():
        expanded = (expand_deltas if is_delta else expand_bytes)(blob, len(plain))
        if expanded != list(plain):
            sys.exit(f"blob {name} does not expand back to its table")
    stats = {
        "category_pages": len(category_pages),
        "delta_pages": len(delta_pages),
        "zero_category_page": category_numbers.get(tuple([0] * CATEGORY_PAGE)),
        "lower_pages": len(set(lower_index)),
    }
    return blobs, stats


def render(blobs, stats):
    lines = [
        "// Generated by scripts/gen-unicode-tables.py from foundation/core/data/UnicodeData-4.0.0.txt.",
        "// Do not edit: run the script again. The test core_UnicodeTablesData_generated checks that",
        "// this file is the script's output. Included by UnicodeTables.cpp only.",
        "",
        "// Page counts: distinct 128-entry category pages, the all-zero page included",
        "// (119 without it), and 512-entry delta pages: the lower-case mapping's",
        "// distinct pages, then the upper-case mapping's (18).",
        f"inline constexpr std::size_t kGeneratedCategoryPageCount = {stats['category_pages']};",
        f"inline constexpr std::size_t kGeneratedDeltaPageCount = {stats['delta_pages']};",
        "",
    ]
    for name, (blob, plain, is_delta) in blobs.items():
        unit = "16-bit values" if is_delta else "bytes"
        lines.append(f"// {len(blob)} bytes, expanding to {len(plain)} {unit}.")
        lines.append(f"inline constexpr std::uint8_t kBlob{name}[{len(blob)}] = {{")
        for start in range(0, len(blob), 16):
            chunk = blob[start:start + 16]
            lines.append("    " + ", ".join(f"0x{b:02X}" for b in chunk) + ",")
        lines.append("};")
        lines.append("")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=DEFAULT_DATA)
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--stats", action="store_true")
    args = parser.parse_args()

    blobs, stats = build(args.data)
    text = render(blobs, stats)
    if args.stats:
        print(f"category pages {stats['category_pages']} (all-zero page: number "
              f"{stats['zero_category_page']}), delta pages {stats['delta_pages']} "
              f"({stats['lower_pages']} lower-case, then upper-case)")
        for name, (blob, plain, _) in blobs.items():
            print(f"{name}: {len(blob)} bytes -> {len(plain)} values")
    if args.check:
        try:
            with open(args.output, encoding="ascii", newline="") as f:
                current = f.read()
        except OSError as e:
            print(f"gen-unicode-tables: cannot read {args.output}: {e}", file=sys.stderr)
            return 1
        if current != text:
            print(f"gen-unicode-tables: {args.output} is stale; run scripts/gen-unicode-tables.py",
                  file=sys.stderr)
            return 1
        return 0
    if not args.stats:
        with open(args.output, "w", encoding="ascii", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
