"""The factory colour themes.

One line per theme: the thirteen colours in file order (Background, Fill, Border,
TextPrimary, TextHeader, TextInactive, Accent, BD, SN, HH, BD_Acc, SN_Acc, HH_Acc).
"(D)" themes are dark and "(L)" themes light; the text stays readable on the
background in both (contrast ratio of TextPrimary on Background at least 4.5:1).
The two built-in themes keep the program's default palettes.
"""

from xmlwriter import Element, document_bytes

AUTHOR = "Korvel Audio"
ELEMENTS = ("Background", "Fill", "Border", "TextPrimary", "TextHeader", "TextInactive", "Accent",
            "BD", "SN", "HH", "BD_Acc", "SN_Acc", "HH_Acc")


class Theme:
    def __init__(self, name, description, colours, author=AUTHOR, name_attribute=None):
        self.name, self.description, self.author = name, description, author
        self.colours = colours.split()
        self.name_attribute = name_attribute
        if len(self.colours) != len(ELEMENTS):
            raise ValueError(name)

    @property
    def source_file_name(self):
        return self.name + ".xml"


THEMES = (
    Theme("60s (D)", "Burnt orange, teal and sunflower on a dark walnut ground.",
          "1c1712 352c23 6a5944 f7ead2 cbb593 948268 e9a23b e4572e 20b2aa f2c230 f28f3b 7fc8a9 ffe38a",
          name_attribute="60s"),
    Theme("70s (D)", "Mustard, rust and avocado on deep chocolate, like a record sleeve.",
          "211811 3b2c1f 6e5339 f3e3c3 d1b48a 9c8467 d89b2b c1502e 8a9a3b e0b23a dd7a3c b2c25a f0d27a",
          name_attribute="70s"),
    Theme("80s (D)", "Neon pink, cyan and laser yellow on a midnight purple grid.",
          "130b1f 2a1c40 5b4a7a f8f0ff c8b6e2 8f80a8 ff2a6d ff2a6d 05d9e8 f9f871 ff6fa0 65f0ff fdfcb0",
          name_attribute="80s"),
    Theme("Acid (D)", "Squelchy acid green and yellow on pitch black.",
          "0a0c08 1f261a 4a5a3a f4ffe8 b8cfa6 7f9270 a6ff00 ff5e3a a6ff00 ffe600 ff8c69 d4ff66 fff27a"),
    Theme("Agile (D)", "Calm teal and graphite for long sessions.",
          "15191b 283033 4d5b60 eef4f5 a9bcc1 7d9094 2ec4b6 ef6f6c 2ec4b6 f6c667 f49a97 7fe0d6 f9dc9e"),
    Theme("Alert (D)", "Signal red and amber on black, every hit a warning light.",
          "0d0b0b 251e1e 594848 fff2f0 d6b3ad 9c8480 ff3b30 ff3b30 ff9f0a ffd60a ff7a70 ffc266 ffe680"),
    Theme("Blush (D)", "Rose, peach and lilac on a dark plum ground.",
          "1d1219 36232f 67475b fbeef5 dcb6c9 a88a9a f48fb1 f06292 ba68c8 ffb38a f8a5c2 d7a3e0 ffd3b6"),
    Theme("Calc (D)", "Pocket-calculator green on a dark liquid-crystal panel.",
          "101410 222a22 465446 d8f5c8 a6c49a 7a9470 9be564 e07a5f 9be564 e9d67a eaa48f c2f29b f2e6a8"),
    Theme("Coral (L)", "Coral, lagoon blue and sand on warm white.",
          "fbf5f0 e8ddd3 b9a99b 2a1e18 6e5a4e 9a8a7e e8604c e8604c 1f8a9e c48a12 c44536 176d7d 9c6d0c"),
    Theme("Cubic (D)", "Cool blue blocks with orange edges.",
          "0e1420 1d2a40 3f5475 edf3fc a8bbd8 7b8fae ff8c42 ff8c42 4ea8de f7d046 ffb07a 8ccdf0 fbe48a"),
    Theme("Cyan (D)", "Everything in shades of cyan and ice.",
          "081417 142a30 2f5a63 e6fbff 9fd3dc 6fa3ad 00d1e0 00b4d8 48cae4 90e0ef 0096c7 ade8f4 caf0f8"),
    Theme("Dark (built-in)",
          "The program's default dark palette: a near-black ground, grey panels, white text and a "
          "violet accent, with red, blue and yellow for kick, snare and hi-hat. Loaded at first start.",
          "101010 313135 595e5f ffffff b0b0b0 888888 9b74f6 ff4757 5f9fec feca57 ff6b9d 1dd1a1 ff9f43"),
    Theme("Fairground (L)", "Candy-striped primaries on a cream ground.",
          "fff8e7 f0e2c0 c9b48a 2b1d0e 6b5537 968463 e63946 e63946 1d6fd1 e0a100 b8222e 164f99 a87800"),
    Theme("Golden (D)", "Gold leaf and amber on black lacquer.",
          "0f0d08 26211a 5a4d33 fff6dc d9c48e a0905f e6b422 e6b422 c98a2a f3dc8a f0cd60 deaa5c fbeab8"),
    Theme("Heat (D)", "Glowing reds and oranges, like a thermal camera.",
          "140806 2e1410 633229 fff0e6 e3b49e a9806f ff5a1f ff2e1f ff7b1f ffc21f ff6b5e ffa366 ffdb70"),
    Theme("Hytrast (D)", "Highest contrast: pure black, pure white and saturated voices.",
          "000000 1a1a1a 808080 ffffff e0e0e0 a0a0a0 ffff00 ff3030 30a0ff ffff00 ff8080 80c8ff ffff90",
          author="Custom"),
    Theme("Light (built-in)",
          "The program's default light palette: a pale grey ground, light panels, near-black text and "
          "a violet accent, with red, blue and amber for kick, snare and hi-hat.",
          "f0f0f0 cacaca a0a5a6 1a1a1a 888888 999999 7b52d9 e03040 3d7fd4 c39a1d e04878 15a67e e07d20"),
    Theme("Lime (D)", "Fresh lime and mint on dark green.",
          "0c140c 1c2c1c 3f5c3f ecffe6 aed6a3 7fa477 b5e61d f08a4b 3fd1a0 b5e61d f5b38a 8ee8c8 d8f58a"),
    Theme("Linen (L)", "Muted naturals on unbleached linen.",
          "f5f0e6 e4dccb b8ac95 2e2a22 6f6655 978d7a 8c6d46 a4473a 4c6f8a 8a7a2e c06a5e 6f93ad ad9c48"),
    Theme("Manifesto (D)", "Red, black and off-white in bold poster blocks.",
          "121010 2a2424 5e5252 f5efe6 cfc3b3 988b7b e0301e e0301e f5efe6 c9b18a ff6a52 ffffff e3d1b0",
          name_attribute="Manifesto"),
    Theme("Matrix (D)", "Falling green code on a black screen.",
          "000a00 0d1f0d 1f4a1f d6ffd6 7fd67f 4f9a4f 00ff41 00ff41 39d353 a8ff60 7dff9a 9ef7a8 dcffb0"),
    Theme("Mint (D)", "Cool mint with a touch of raspberry on slate green.",
          "111a17 22332d 46635a edfaf5 a8d5c6 7aa697 3ee0b0 f25f7a 3ee0b0 f5e663 f796a8 8ff0d2 f9f0a6"),
    Theme("Nebula (D)", "Violet, magenta and star blue in deep space.",
          "0b0a1a 1c1a36 403c6e efeaff b9b0e6 8a83b3 b388ff e040fb 7c4dff 40c4ff ea80fc b388ff 80d8ff"),
    Theme("Ocean (L)", "Sea blues and a coral buoy on pale foam.",
          "eef6fa d2e4ee 9bbccf 10283a 4f6f84 7d98a9 0077b6 e76f51 0077b6 2a9d8f c4553e 005a8c 1f7a6f"),
    Theme("Slate (D)", "Blue-grey slate with soft pastel voices.",
          "16191e 2a2f37 505966 eceff4 aeb8c6 828c99 88c0d0 bf616a 81a1c1 ebcb8b d08770 8fbcbb e5d3a5"),
    Theme("Slate (L)", "Light slate grey with the same pastel voices, darkened for paper.",
          "e8ebef cfd5dd a3adb9 1c2229 56606c 7c8794 4c6a9c a8434d 3f6b99 a3842a b5603d 2f7f7c 8c6f1f"),
    Theme("Steel (D)", "Brushed steel and cold blue light.",
          "121519 262b31 525c66 e9eef3 b3bdc7 86919c 6fa8dc d9534f 6fa8dc c0c8d0 e8847f a6c9eb e2e7ec"),
    Theme("Studio (D)", "Neutral studio grey with console colours.",
          "1a1a1a 2d2d2d 555555 f2f2f2 bdbdbd 8c8c8c 4fc3f7 ef5350 42a5f5 ffca28 e57373 64b5f6 ffd54f"),
    Theme("Techno B (D)", "Black and strobe blue for the warehouse.",
          "050608 14171d 343a46 e8f0ff 9fb2d4 6d7e9c 2979ff 2979ff 00e5ff e8f0ff 82b1ff 84ffff ffffff",
          name_attribute="Techno B"),
    Theme("Topaz (L)", "Warm topaz and honey on ivory.",
          "fbf7ee ece1c8 c9b48c 2c2114 6f5a3c 978463 c77d0a b5502a 2f6f9f c77d0a 8f3d1f 22557a 9a6108"),
    Theme("Tristick (D)", "Three bright sticks of colour, one per voice.",
          "111111 262626 4d4d4d f5f5f5 bfbfbf 8c8c8c ff6b35 ff6b35 00bbf9 fee440 ff9770 70d6ff fff3a0"),
    Theme("Turquoise (L)", "Turquoise and coral on a bright beach.",
          "effaf8 d3ede8 9ccfc5 0f2e2a 4a6f69 7a9994 0f9d8a d95d39 0f9d8a b58a0e b0472a 0b7366 8c6a0a"),
    Theme("VS (D)", "A code editor's dark look: charcoal, blue and warm strings.",
          "1e1e1e 252526 3c3c3c d4d4d4 a0a0a0 808080 007acc f44747 569cd6 dcdcaa ce9178 4ec9b0 d7ba7d"),
    Theme("Voltage (D)", "Electric yellow sparks on dark blue steel.",
          "0c1018 1b2230 3e4a60 f5f7ff b3bdd4 828da6 ffd400 ff4d6d 3d9bff ffd400 ff8fa3 8cc2ff ffe866"),
    Theme("Wood (D)", "Walnut, oak and brass like an old drum shell.",
          "1a130d 31241a 654b36 f6eadb cfb497 9c8168 c8963e b5542f 8c6a43 c8963e d77a50 b8925f e2bf7a"),
    Theme("Zinc (D)", "Zinc greys with muted metallic voices.",
          "18181b 27272a 52525b f4f4f5 a1a1aa 71717a a1a1aa f87171 60a5fa facc15 fca5a5 93c5fd fde68a"),
)


def theme_bytes(theme):
    attributes = [("version", "1"), ("author", theme.author)]
    if theme.name_attribute is not None:
        attributes.append(("name", theme.name_attribute))
    root = Element("KorvelZQRTheme", attributes)
    root.add(Element("Description", children=[theme.description]))
    for element, colour in zip(ELEMENTS, theme.colours):
        root.add(Element(element, [("color", colour)]))
    return document_bytes(root)
