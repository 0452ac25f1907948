"""Merges each weight's Latin and Latin Extended WOFF2 subsets into one
TrueType face and gives it the names the interface asks for."""

import sys
from pathlib import Path

from fontTools.merge import Merger
from fontTools.ttLib import TTFont

FAMILY = "Stack Sans Text"
FACES = {400: "Regular", 500: "Medium"}


def decompressed(src: Path, work: Path) -> Path:
    font = TTFont(str(src))
    font.flavor = None
    out = work / (src.stem + ".ttf")
    font.save(str(out))
    return out


def rename(font: TTFont, weight: int, style: str) -> None:
    postscript = "StackSansText-" + style
    full = FAMILY + " " + style
    names = font["name"]
    # Only the names that identify the face; copyright and licence stay.
    for record in list(names.names):
        if record.nameID in (1, 2, 3, 4, 6, 16, 17, 21, 22):
            names.removeNames(nameID=record.nameID)
    for platform, encoding, language in ((3, 1, 0x409), (1, 0, 0)):
        for name_id, value in (
            (1, FAMILY if style == "Regular" else full),
            (2, "Regular"),
            (3, "Tolvin;" + postscript),
            (4, full),
            (6, postscript),
            (16, FAMILY),
            (17, style),
        ):
            names.setName(value, name_id, platform, encoding, language)
    font["OS/2"].usWeightClass = weight
    font["OS/2"].fsSelection = (font["OS/2"].fsSelection & ~0b1100001) | 0b1000000
    font["head"].macStyle = 0
    if "CFF " in font:
        raise SystemExit("unexpected CFF outlines")


def main() -> None:
    files, out_dir, work = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    work.mkdir(parents=True, exist_ok=True)
    out_dir.mkdir(parents=True, exist_ok=True)
    for weight, style in FACES.items():
        parts = [
            decompressed(files / f"stack-sans-text-{subset}-{weight}-normal.woff2", work)
            for subset in ("latin", "latin-ext")
        ]
        stamp = TTFont(str(parts[0]))["head"].created
        merged = Merger().merge([str(p) for p in parts])
        rename(merged, weight, style)
        target = out_dir / f"StackSansText-{style}.ttf"
        # Same input, same bytes: the committed faces stay unchanged.
        merged.recalcTimestamp = False
        merged["head"].created = merged["head"].modified = stamp
        # Never half a file in place of a good one.
        partial = target.with_suffix(".ttf.part")
        merged.save(str(partial))
        partial.replace(target)
        print(f"wrote {target}")


if __name__ == "__main__":
    main()
