#!/usr/bin/env python3
"""Writes a report of N pages as the host writes them: code page 852, CR LF line ends,
one-byte control codes, ruled tables with single and double frames, shades and form feeds.

    make_report.py PAGES OUTPUT [COPIES]
"""
import random
import sys

BOLD, UNDERLINE, ITALIC, WIDE, NARROW, FORM_FEED = "\x02", "\x13", "\x17", "\x11", "\x05", "\x0c"

WORDS = ("tržby výrobky služby zboží spotřeba náklady osobní úpravy hodnot provozní výnosy "
         "ostatní výsledek hospodaření účetní období závazky pohledávky daň přidané "
         "hodnoty zálohy dodavatelé odběratelé mzdy pojištění odpisy majetku řádek "
         "položka běžné minulé").split()

# Columns of the table: widths of the cells between the rules.
COLUMNS = (6, 36, 14, 14)


def rule(left, fill, cross, right):
    return left + cross.join(fill * width for width in COLUMNS) + right


def fit(cell, width):
    """The cell cut or padded to `width` printed characters; control codes take no cell."""
    printed = sum(1 for c in cell if c >= " ")
    if printed > width:
        return cell[:width]
    return cell + " " * (width - printed)


def row(cells, bar):
    return bar + bar.join(fit(cell, width) for cell, width in zip(cells, COLUMNS)) + bar


def amount(rng):
    return f"{rng.randint(-9_999_999, 99_999_999):,}".replace(",", " ").rjust(13)


def page(number, rng):
    lines = [
        f"{BOLD}VERMIO s.r.o.{BOLD}" + " " * 30 + f"Výkaz zisku a ztráty, strana {number}",
        f"Účetní období: 1. 1. 2026 - 31. 12. 2026   {ITALIC}předběžné{ITALIC}",
        "",
    ]
    double = number % 2 == 0
    if double:
        top, mid, bottom, bar = ("╔═╦╗", "╠═╬╣", "╚═╩╝", "║")
    else:
        top, mid, bottom, bar = ("┌─┬┐", "├─┼┤", "└─┴┘", "│")
    lines.append(rule(*top))
    lines.append(row([" Řád.", " Položka", "  Běžné", "  Minulé"], bar))
    lines.append(rule(*mid))
    for item in range(1, 41):
        text = " " + " ".join(rng.choice(WORDS) for _ in range(4)).capitalize()
        lines.append(row([f"  {item:02d}", text, amount(rng), amount(rng)], bar))
    lines.append(rule(*mid))
    lines.append(row(["  *", f" {BOLD}Výsledek{BOLD}", amount(rng), amount(rng)], bar))
    lines.append(rule(*bottom))
    lines.append("")
    lines.append("Stínování: " + "░" * 6 + " " + "▒" * 6 + " " + "▓" * 6 + " " + "█" * 6 + " ■")
    lines.append(f"{UNDERLINE}Podtržený text pokračuje i přes mezery{UNDERLINE}")
    lines.append(f"{WIDE}ŠIROKÉ{WIDE} {NARROW}úzké písmo, 17 znaků na palec{NARROW}")
    lines.append("")
    lines.append("Sestavil: Jan Novák" + " " * 22 + "Schválil: Petra Dvořáková")
    return lines


def main():
    pages = int(sys.argv[1])
    copies = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rng = random.Random(852)
    text = [f".ti {copies}"]
    for number in range(1, pages + 1):
        lines = page(number, rng)
        if number < pages:
            lines[-1] += FORM_FEED
        text.extend(lines)
    with open(sys.argv[2], "wb") as out:
        out.write(("\r\n".join(text) + "\r\n").encode("cp852"))


if __name__ == "__main__":
    main()
