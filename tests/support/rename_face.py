"""rename_face.py FONT COPY FAMILY POSTSCRIPT_NAME: writes COPY, a copy of the TrueType font
FONT whose family is FAMILY and whose PostScript name is POSTSCRIPT_NAME, with the style of
FONT, so that a test can install a face of a given name and tell it apart in what prints."""
import sys

from fontTools.ttLib import TTFont


def main():
    source, copy, family, postscript_name = sys.argv[1:]
    font = TTFont(source)
    names = font["name"]
    style = names.getDebugName(2)
    full_name = family if style == "Regular" else f"{family} {style}"
    for record in names.names:
        # 1 and 16: the family; 3: the unique name; 4: the full name; 6: the PostScript name.
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID in (3, 6):
            record.string = postscript_name
        elif record.nameID == 4:
            record.string = full_name
    font.save(copy)


if __name__ == "__main__":
    main()
