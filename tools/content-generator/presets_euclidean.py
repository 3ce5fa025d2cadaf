"""The "[Factory] Euclidean" presets: grooves built from euclidean rhythms.

Each voice is given as (steps, pulses, start). Steps are sixteenths at the clock ratio
x1, so a 16-step pattern fills one bar and a 12-step pattern one bar of 12/16, and all
voices of a preset in an odd cycle share it. Blend is 1 (euclidean source only) unless
a preset says otherwise; the map position and densities behind it give a plain beat
when the blend is turned down. Names with (pulses-steps) name the rhythm they feature.
"""

from presetformat import make

# A plain kick, backbeat and eighth hats from the map, for when a blend is turned down.
PLAIN_MAP = {"xy": (96, 116), "dens": (69, 54, 120)}


def E(name, bpm, desc, bd, sn, hh, blend=1, **kw):
    for steps, pulses, start in (bd, sn, hh):
        if not (2 <= steps <= 32 and 0 <= pulses <= steps and 1 <= start <= steps):
            raise ValueError("%s: euclidean %r" % (name, (steps, pulses, start)))
    for key, value in PLAIN_MAP.items():
        kw.setdefault(key, value)
    steps, pulses, start = zip(bd, sn, hh)
    return make(name, bpm, desc, steps=steps, pulses=pulses, start=start, blend=blend, **kw)


PRESETS = [
    # Rhythms found in traditional music, each on the voice that carries it.
    E("Agsag-Samai (5-9)", 110,
      "The Agsag-Samai, a popular Arab rhythm: five pulses spread over nine steps on the "
      "hi-hat, with kick and snare interlocking in the same nine-step cycle.",
      bd=(9, 2, 1), sn=(9, 2, 4), hh=(9, 5, 1), vel=(118, 104, 92), vrand=(2, 6, 12)),
    E("Aka (11-24)", 90,
      "A rhythm necklace of the Aka people of Central Africa: eleven pulses in twenty-four "
      "steps on the hi-hat over a steady four-pulse kick.",
      bd=(24, 4, 1), sn=(24, 2, 10), hh=(24, 11, 1), hum=(2, 4, 6), vel=(116, 100, 96),
      vrand=(4, 8, 14)),
    E("Aka (13-24)", 96,
      "The second Aka necklace: thirteen pulses in twenty-four steps, denser and more "
      "rolling, with the snare on three evenly spaced steps.",
      bd=(24, 4, 1), sn=(24, 3, 5), hh=(24, 13, 1), hum=(2, 4, 6), vel=(116, 100, 94),
      vrand=(4, 8, 14)),
    E("Aksak (4-9)", 120,
      "The Aksak rhythm of Turkey: four kicks in nine steps, grouped two-two-two-three, "
      "with the snare on the long group and the hat on every step.",
      bd=(9, 4, 7), sn=(9, 1, 7), hh=(9, 9, 1), vel=(120, 112, 80), vrand=(2, 6, 16)),
    E("Bembe (7-12)", 80,
      "The bembe bell of Afro-Cuban 6/8: seven strokes in twelve steps on the hi-hat over a "
      "dotted-quarter kick. Map the hat voice to a bell or cowbell.",
      bd=(12, 4, 1), sn=(12, 2, 5), hh=(12, 7, 6), swing=-10, hum=(2, 4, 4),
      vel=(118, 96, 104), vrand=(2, 8, 10)),
    E("Bendir (7-8)", 100,
      "Seven pulses in eight steps, a typical pattern of the bendir frame drum, on the "
      "hi-hat over a quarter-note kick and a backbeat.",
      bd=(8, 2, 1), sn=(16, 2, 5), hh=(8, 7, 1), vel=(118, 110, 90), vrand=(2, 6, 14),
      bender=(0, 0, 0, 0, 0.3)),
    E("Bossa Nova (5-16)", 128,
      "The bossa nova necklace: five pulses in sixteen steps, rotated to start on step "
      "seven so the snare voice plays the familiar clave-like figure over soft kicks.",
      bd=(16, 4, 1), sn=(16, 5, 7), hh=(16, 16, 1), vel=(92, 104, 70), vrand=(2, 4, 12),
      bender=(0, 0, 0, 0, 0.3)),
    E("Bossa Nova", 132,
      "A complete bossa nova groove: the five-in-sixteen figure on the snare voice, a "
      "half-map kick and eighth-note hats with a light swing.",
      bd=(16, 2, 1), sn=(16, 5, 7), hh=(16, 8, 1), blend=(0.5, 1, 1), swing=-10,
      hum=(2, 4, 4), vel=(104, 100, 80), vrand=(4, 6, 12), bender=(0, 0, 0.15, 0, 0)),
    E("Calypso (3-4)", 112,
      "Three pulses in four steps, the archetypal calypso pattern of Trinidad, galloping on "
      "the hi-hat over quarter kicks and a backbeat.",
      bd=(8, 2, 1), sn=(16, 2, 5), hh=(4, 3, 1), vel=(118, 110, 92), vrand=(2, 6, 12),
      bender=(0, 0, 0.2, 0, 0)),
    E("Central African (9-16)", 118,
      "Nine pulses in sixteen steps, a rhythm necklace of the Central African Republic, "
      "on the hi-hat over a syncopated three-pulse kick.",
      bd=(16, 3, 1), sn=(16, 2, 5), hh=(16, 9, 1), vel=(118, 108, 94), vrand=(2, 6, 12)),
    E("Cinquillo (5-8)", 100,
      "The Cuban cinquillo: five pulses in eight steps, started on step seven so that the "
      "snare voice plays the figure from its downbeat, over quarter kicks and off-beat hats.",
      bd=(8, 2, 1), sn=(8, 5, 7), hh=(16, 4, 3), vel=(118, 100, 96), vrand=(2, 10, 10)),
    E("Cumbia (3-4)", 92,
      "Three pulses in four steps, the scraping guacharaca of Colombian cumbia, on the hat "
      "over a two-step kick and a backbeat.",
      bd=(16, 2, 1), sn=(16, 2, 5), hh=(4, 3, 1), swing=-10, vel=(120, 108, 88),
      vrand=(2, 6, 14)),
    E("Eleven Steps (4-11)", 120,
      "Four kicks in eleven steps make a bar of 11/16, grouped three-three-three-two, with "
      "the snare answering in the same cycle.",
      bd=(11, 4, 1), sn=(11, 2, 5), hh=(11, 11, 1), vel=(120, 110, 78), vrand=(2, 6, 16)),
    E("Khafif-e-ramal (2-5)", 110,
      "Khafif-e-ramal, a thirteenth-century Persian rhythm: two pulses in five steps on the "
      "kick, a bar of 5/16.",
      bd=(5, 2, 1), sn=(5, 1, 5), hh=(10, 7, 1), vel=(120, 108, 88), vrand=(2, 6, 12)),
    E("Mpre Bell (7-12)", 75,
      "The West African bell pattern: seven strokes in twelve steps, as in the Mpre rhythm "
      "of the Ashanti of Ghana, over a dotted-quarter kick.",
      bd=(12, 4, 1), sn=(12, 1, 10), hh=(12, 7, 1), hum=(2, 4, 4), vel=(116, 100, 104),
      vrand=(2, 6, 10)),
    E("Nawakhat (5-7)", 108,
      "The Nawakhat, a popular Arab rhythm: five pulses in seven steps on the hi-hat, a bar "
      "of 7/16.",
      bd=(7, 2, 1), sn=(7, 2, 3), hh=(7, 5, 1), vel=(120, 108, 92), vrand=(2, 6, 12)),
    E("Romanian Folk (3-5)", 124,
      "Three pulses in five steps, a rhythm of Romanian folk dance, on the hi-hat against "
      "a ten-step kick and snare.",
      bd=(10, 2, 1), sn=(10, 2, 4), hh=(5, 3, 1), vel=(120, 108, 90), vrand=(2, 6, 12)),
    E("Ruchenitsa (3-7)", 120,
      "The Bulgarian ruchenitsa in 7/16: three kicks grouped two-two-three, the snare on "
      "the long group and the hat on every step.",
      bd=(7, 3, 5), sn=(7, 1, 5), hh=(7, 7, 1), vel=(120, 110, 78), vrand=(2, 6, 16)),
    E("Ruchenitsa (4-7)", 126,
      "Another ruchenitsa: four pulses in seven steps on the hi-hat, with kick and snare "
      "marking the two halves of the 7/16 bar.",
      bd=(7, 1, 1), sn=(7, 1, 5), hh=(7, 4, 1), vel=(122, 112, 92), vrand=(2, 6, 12)),
    E("Samba (7-16)", 100,
      "The samba necklace of Brazil: seven pulses in sixteen steps on the hi-hat "
      "(tamborim), a surdo-like kick and a busy snare.",
      bd=(8, 2, 1), sn=(16, 5, 2), hh=(16, 7, 1), vel=(118, 96, 100), vrand=(2, 12, 10),
      bender=(0, -0.3, 0, 0, 0)),
    E("Savari Tala (5-11)", 100,
      "The Savari tala of Hindustani music: five pulses in eleven steps on the hi-hat, "
      "with kick and snare on the cycle's two halves.",
      bd=(11, 2, 1), sn=(11, 2, 5), hh=(11, 5, 1), vel=(118, 106, 94), vrand=(2, 6, 12)),
    E("Tresillo (3-8)", 100,
      "The Cuban tresillo: three kicks in eight steps, three-three-two, under a backbeat "
      "and eighth-note hats.",
      bd=(8, 3, 1), sn=(16, 2, 5), hh=(16, 8, 1), vel=(122, 112, 90), vrand=(2, 6, 12),
      bender=(0, 0, 0, 0, 0.2)),
    E("Venda (5-12)", 90,
      "The clapping pattern of the Venda in South Africa: five pulses in twelve steps on "
      "the hi-hat over kick and snare in the same twelve-step cycle.",
      bd=(12, 2, 1), sn=(12, 2, 4), hh=(12, 5, 1), hum=(2, 4, 4), vel=(118, 104, 100),
      vrand=(2, 6, 10)),
    E("York-Samai (5-6)", 110,
      "The York-Samai, a popular Arab rhythm: five pulses in six steps, started on the "
      "second pulse, over a kick on both halves of the 6/16 cycle.",
      bd=(6, 2, 1), sn=(12, 1, 5), hh=(6, 5, 5), vel=(120, 108, 88), vrand=(2, 6, 12)),

    # Those rhythms put to work in dance music.
    E("Bembe House (7-12)", 122,
      "The seven-in-twelve bell runs over a house kick: twelve against sixteen steps, so "
      "the bell lands somewhere new in every bar.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(12, 7, 6), vel=(124, 110, 92), vrand=(0, 6, 14)),
    E("Bossa Breaks (5-16)", 100,
      "The bossa nova figure on the snare over a broken, half-map kick and a swung hat.",
      bd=(16, 3, 1), sn=(16, 5, 7), hh=(16, 8, 1), blend=(0.5, 1, 1), swing=-25,
      hum=(4, 4, 6), vel=(120, 110, 90), vrand=(4, 8, 14)),
    E("Cinquillo Reggaeton (5-8)", 96,
      "The cinquillo on the snare over four kicks; linear drumming drops the snares and "
      "hats that hit with a kick, which leaves a dembow-like figure.",
      bd=(16, 4, 1), sn=(8, 5, 7), hh=(16, 8, 1), prio=(1, 2, 2), grid="32N",
      vel=(124, 112, 88), vrand=(0, 6, 12)),
    E("Samba Batucada (7-16)", 104,
      "A batucada: tamborim necklace on the hat, a caixa in sixteenths with accents from "
      "the velocity bender, and a surdo kick.",
      bd=(8, 2, 1), sn=(16, 16, 1), hh=(16, 7, 1), vel=(120, 80, 104), vrand=(2, 20, 8),
      bender=(0, -0.2, 0.3, 0, 0.3)),
    E("Tresillo House (3-8)", 124,
      "The tresillo, moved one step late, as a percussion line on the snare voice over a "
      "house kick and off-beat hats.",
      bd=(16, 4, 1), sn=(8, 3, 2), hh=(16, 4, 3), vel=(124, 96, 100), vrand=(0, 10, 10)),
    E("Tresillo Trap (3-8)", 140,
      "The tresillo stretched over a whole bar on the kick (half clock speed), a half-time "
      "snare and double-speed hats that roll.",
      bd=(8, 3, 1), sn=(8, 1, 5), hh=(16, 12, 1), clock=("/2", "/2", "x2"), chaos=(0, 0, 10),
      vel=(127, 120, 90), vrand=(0, 4, 22), bender=(0, 0, 0, 0.2, 0), dur="32N"),
    E("Aksak Breaks (4-9)", 128,
      "The Aksak kick in nine steps against a sixteen-step backbeat: the two cycles meet "
      "again every nine bars.",
      bd=(9, 4, 7), sn=(16, 2, 5), hh=(16, 8, 1), vel=(122, 112, 90), vrand=(2, 6, 12)),
    E("Nawakhat Dub (5-7)", 76,
      "The Nawakhat on the hat in seven steps over a one-drop kick and rim: a dub groove "
      "that never quite repeats.",
      bd=(16, 1, 9), sn=(16, 1, 9), hh=(7, 5, 1), swing=-20, hum=(4, 6, 8), vel=(124, 108, 80),
      vrand=(2, 6, 16), dur="8N"),
    E("Venda Techno (5-12)", 130,
      "The Venda clapping pattern on the snare voice over a techno kick and off-beat hats.",
      bd=(16, 4, 1), sn=(12, 5, 1), hh=(16, 4, 3), vel=(124, 92, 100), vrand=(0, 14, 10)),
    E("Three Against Four (4-12)", 110,
      "A dotted-eighth hat (four pulses in twelve steps) against a four-to-the-floor kick.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(12, 4, 1), vel=(120, 110, 96), vrand=(2, 6, 10)),
    E("Five Against Four (4-20)", 100,
      "Five-sixteenth groups on the hat against the bar: a hit every five steps, meeting "
      "the kick again after five beats.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(20, 4, 1), vel=(120, 110, 100), vrand=(2, 6, 10)),
    E("Seven Against Four (3-7)", 104,
      "A seven-step hat figure against a four-four kick and snare.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(7, 3, 1), vel=(120, 108, 96), vrand=(2, 6, 10)),
    E("Five Seven Nine", 112,
      "Three cycles of five, seven and nine steps: the whole pattern repeats only after "
      "315 sixteenths.",
      bd=(5, 2, 1), sn=(7, 2, 4), hh=(9, 5, 1), vel=(120, 108, 92), vrand=(2, 6, 12)),
    E("Prime Cycles", 116,
      "Eleven, thirteen and seven steps, all prime: the voices drift apart and find each "
      "other again only after a very long time.",
      bd=(11, 3, 1), sn=(13, 3, 5), hh=(7, 5, 1), vel=(120, 108, 92), vrand=(2, 6, 12)),
    E("Thirteen Steps (5-13)", 112,
      "Five kicks in thirteen steps over a sixteen-step snare and hat.",
      bd=(13, 5, 1), sn=(16, 2, 5), hh=(16, 8, 1), vel=(120, 110, 90), vrand=(2, 6, 12)),
    E("Fifteen Steps (7-15)", 118,
      "Seven hats in fifteen steps: one step short of the bar, so the figure creeps "
      "forward against the kick.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(15, 7, 1), vel=(122, 110, 92), vrand=(2, 6, 12)),
    E("Fourteen Steps (5-14)", 110,
      "Five kicks in fourteen steps: a bar of 7/8 in sixteenths against a four-four hat.",
      bd=(14, 5, 1), sn=(16, 2, 5), hh=(16, 8, 1), vel=(120, 110, 90), vrand=(2, 6, 12)),
    E("Six Against Eight (4-6)", 100,
      "Groups of six against groups of eight: a six-step hat figure over a duple kick.",
      bd=(8, 2, 1), sn=(16, 2, 5), hh=(6, 4, 1), vel=(120, 110, 94), vrand=(2, 6, 10)),
    E("Five Four Groove (5-20)", 112,
      "A bar of 5/4: every cycle is twenty sixteenths long, with the kick on each beat and "
      "the snare on beat two and the off-beat of four.",
      bd=(20, 5, 1), sn=(20, 2, 5), hh=(20, 10, 1), vel=(120, 110, 88), vrand=(2, 6, 12)),
    E("Seven Eight Groove (4-14)", 120,
      "A bar of 7/8 in sixteenths: four kicks grouped four-three-four-three in fourteen "
      "steps, snare and eighth hats in the same cycle.",
      bd=(14, 4, 1), sn=(14, 2, 5), hh=(14, 7, 1), vel=(120, 110, 88), vrand=(2, 6, 12)),
    E("Nine Eight Groove (4-18)", 126,
      "A bar of 9/8 in sixteenths: four kicks spaced five-four-five-four, one late snare and "
      "eighth hats.",
      bd=(18, 4, 1), sn=(18, 1, 14), hh=(18, 9, 1), vel=(122, 112, 88), vrand=(2, 6, 12)),
    E("Waltz (3-12)", 100,
      "Three-four time in twelve steps: a kick on one, a snare on every beat that linear "
      "drumming silences under the kick, and eighth hats.",
      bd=(12, 1, 1), sn=(12, 3, 1), hh=(12, 6, 1), prio=(1, 2, 2), vel=(120, 100, 84),
      vrand=(2, 6, 10)),

    # How the number of pulses shapes a pattern.
    E("Sparse Pulses (2-16)", 96,
      "Two pulses per voice in sixteen steps, each voice rotated: only six hits a bar, "
      "spread evenly.",
      bd=(16, 2, 1), sn=(16, 2, 5), hh=(16, 2, 3), vel=(120, 112, 100), vrand=(2, 4, 8)),
    E("Odd Pulses (5-16)", 104,
      "Five pulses in sixteen steps on each voice, rotated against each other: odd pulse "
      "counts cannot divide the bar evenly, which makes them groove.",
      bd=(16, 5, 1), sn=(16, 5, 5), hh=(16, 5, 3), vel=(120, 108, 96), vrand=(2, 6, 10)),
    E("Dense Pulses (13-16)", 120,
      "Thirteen hats in sixteen steps leave exactly three gaps; kick and snare stay plain.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(16, 13, 1), vel=(122, 110, 84), vrand=(0, 6, 16),
      bender=(0, 0, 0, 0, 0.3)),
    E("Full Steps (16-16)", 128,
      "Every step of the hat voice plays; the velocity bender shapes the sixteenths into a "
      "groove.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(16, 16, 1), vel=(124, 112, 96), vrand=(0, 4, 10),
      bender=(0, 0, 0.3, 0, 0.4)),
    E("Eleven Sixteenths (11-16)", 126,
      "Eleven pulses in sixteen steps on the hat: the classic broken sixteenth of house.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(16, 11, 1), vel=(124, 108, 90), vrand=(0, 6, 16),
      bender=(0, 0, 0, 0, 0.3)),

    # How the start step rotates a pattern.
    E("Offbeat Tresillo (3-8)", 106,
      "The tresillo rotated to start on step two: the same three-three-two spacing, moved "
      "off the downbeat.",
      bd=(8, 3, 2), sn=(16, 2, 5), hh=(16, 8, 1), vel=(122, 112, 90), vrand=(2, 6, 12)),
    E("Rotated Cinquillo (5-8)", 102,
      "The cinquillo moved one step later (START ON 8 instead of 7): the same figure, now "
      "off the downbeat.",
      bd=(8, 2, 1), sn=(8, 5, 8), hh=(16, 4, 3), vel=(120, 100, 96), vrand=(2, 10, 10)),
    E("Backbeat Rotation (2-16)", 96,
      "Two snares in sixteen steps started on step five: the backbeat is just a rotated "
      "two-in-sixteen.",
      bd=(16, 2, 1), sn=(16, 2, 5), hh=(16, 8, 1), vel=(122, 116, 92), vrand=(2, 4, 10)),
    E("Upbeat Hats (4-16)", 124,
      "Four hats in sixteen steps started on step three: the off-beat hat of house music.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(16, 4, 3), vel=(124, 110, 100), vrand=(0, 4, 10)),
    E("Late Bell (7-12)", 84,
      "The seven-in-twelve bell started on step four, over a 12/8 kick and snare.",
      bd=(12, 4, 1), sn=(12, 2, 4), hh=(12, 7, 4), hum=(2, 4, 4), vel=(118, 100, 104),
      vrand=(2, 6, 10)),

    # Euclidean rhythms at other clock ratios.
    E("Triplet Euclid (x1.5)", 96,
      "All voices at one and a half times speed: twelve steps become two beats of "
      "sixteenth triplets.",
      bd=(12, 3, 1), sn=(12, 1, 7), hh=(12, 7, 1), clock="x1.5", vel=(120, 110, 90),
      vrand=(2, 6, 12)),
    E("Half Speed Euclid", 100,
      "Kick and snare at half clock speed: their sixteen steps become eighths over two bars, "
      "five kicks and a snare on beat three of each bar, under full-speed sixteenth hats.",
      bd=(16, 5, 1), sn=(16, 2, 5), hh=(16, 16, 1), clock=("/2", "/2", "x1"), swing=-25,
      vel=(122, 114, 84), vrand=(2, 4, 16)),
    E("Double Time Euclid (x2)", 86,
      "The hat at double speed plays its seven-in-sixteen pattern twice a bar in "
      "thirty-seconds.",
      bd=(16, 3, 1), sn=(16, 2, 5), hh=(16, 7, 1), clock=("x1", "x1", "x2"),
      vel=(122, 114, 84), vrand=(2, 4, 18), dur="32N"),
    E("Ratio Drift", 110,
      "Three voices at three clock ratios (x1, /1.5 and x1.5): the same kind of pattern, "
      "stretched and squeezed against itself.",
      bd=(16, 4, 1), sn=(16, 3, 5), hh=(16, 9, 1), clock=("x1", "/1.5", "x1.5"),
      vel=(120, 108, 90), vrand=(2, 8, 12)),

    # Dance grooves with euclidean parts.
    E("Euclid Techno (4-16)", 130,
      "Techno from euclidean parts: four kicks, one late clap and an eleven-in-sixteen hat.",
      bd=(16, 4, 1), sn=(16, 1, 13), hh=(16, 11, 3), chaos=(0, 0, 6), vel=(126, 100, 92),
      vrand=(0, 10, 18), bender=(0, 0, 0, 0, 0.3)),
    E("Euclid House (4-16)", 124,
      "House from euclidean parts: four kicks, a backbeat clap and off-beat hats.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(16, 4, 3), swing=-12, vel=(124, 110, 100),
      vrand=(0, 6, 10)),
    E("Euclid Breaks (5-16)", 132,
      "A breakbeat from a five-in-sixteen kick and a snare rotated onto the backbeat.",
      bd=(16, 5, 1), sn=(16, 3, 5), hh=(16, 8, 1), hum=(2, 4, 4), vel=(122, 112, 92),
      vrand=(2, 10, 12)),
    E("Euclid Dub (1-16)", 72,
      "One kick and one rim a bar, both on beat three, with seven hats in sixteen.",
      bd=(16, 1, 9), sn=(16, 1, 9), hh=(16, 7, 1), swing=-20, hum=(4, 6, 8),
      vel=(124, 108, 80), vrand=(2, 6, 16), dur="8N"),
    E("Euclid Hip Hop (3-16)", 90,
      "Three kicks in sixteen steps, a backbeat and swung eighth hats.",
      bd=(16, 3, 1), sn=(16, 2, 5), hh=(16, 8, 1), swing=-35, hum=(4, 6, 8),
      vel=(120, 114, 90), vrand=(4, 6, 14)),
    E("Euclid Footwork (5-16)", 160,
      "Five kicks in sixteen steps stutter against a steady clap and off-beat hats.",
      bd=(16, 5, 1), sn=(16, 2, 5), hh=(16, 4, 3), vel=(124, 110, 92), vrand=(4, 4, 14)),
    E("Euclid Jungle (7-16)", 168,
      "A jungle snare of seven pulses in sixteen steps over a two-kick pattern.",
      bd=(16, 2, 1), sn=(16, 7, 5), hh=(16, 8, 1), vel=(122, 104, 92), vrand=(2, 18, 12),
      mode="HARDWARE"),
    E("Euclid Garage (3-8)", 132,
      "A two-step garage kick from the tresillo with shuffled hats.",
      bd=(8, 3, 1), sn=(16, 2, 5), hh=(16, 6, 3), swing=-30, vel=(120, 112, 92),
      vrand=(2, 6, 14)),
    E("Euclid Trap (11-16)", 140,
      "Half-time trap: kick and snare at half clock speed (the snare on beat three) and an "
      "eleven-in-sixteen hat at full speed.",
      bd=(16, 3, 1), sn=(8, 1, 5), hh=(16, 11, 1), clock=("/2", "/2", "x1"),
      chaos=(0, 0, 8), vel=(127, 120, 92), vrand=(0, 4, 20), dur="32N"),
    E("Euclid Electro (3-16)", 126,
      "Electro from euclidean parts: a syncopated three-in-sixteen kick and straight "
      "sixteenth hats.",
      bd=(16, 3, 1), sn=(16, 2, 5), hh=(16, 16, 1), vel=(124, 116, 84), vrand=(2, 4, 16),
      bender=(0, 0, 0, 0, 0.35)),
    E("Euclid Gqom (3-8)", 124,
      "Gqom from the tresillo: broken kicks, a steady clap and off-beat hats.",
      bd=(8, 3, 1), sn=(16, 2, 5), hh=(16, 4, 3), vel=(124, 108, 96), vrand=(2, 6, 12)),
    E("Euclid Disco (8-16)", 118,
      "Disco from euclidean parts: four kicks, a backbeat and eighth hats accented on the "
      "off-beats.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(16, 8, 1), vel=(122, 112, 100), vrand=(0, 4, 10),
      bender=(0, 0, 0, 0, -0.3)),
    E("Euclid Drum and Bass (2-10)", 172,
      "Drum and bass with a kick in a ten-step cycle against the sixteen-step snare.",
      bd=(10, 2, 1), sn=(16, 2, 5), hh=(16, 8, 1), vel=(124, 116, 94), vrand=(2, 6, 12)),
    E("Euclid Minimal (5-13)", 126,
      "Minimal techno: a thirteen-step percussion line drifting over four kicks.",
      bd=(16, 4, 1), sn=(13, 5, 3), hh=(16, 4, 3), vel=(122, 84, 88), vrand=(0, 14, 14),
      dur="32N"),

    # Euclidean rhythm blended with the topographic map.
    E("Euclid Meets Map", 118,
      "Each voice blends its euclidean pattern with the map: at 0.5 every step picks one "
      "of the two sources by chance.",
      bd=(16, 5, 1), sn=(16, 2, 5), hh=(16, 11, 1), blend=0.5, xy=(112, 216),
      dens=(141, 77, 242), vel=(120, 110, 90), vrand=(2, 6, 12)),
    E("Euclid Ghosts (16-32)", 96,
      "A plain map beat whose snare blends with a sixteenth-note euclidean pattern: the "
      "backbeat stays, and a third of the other sixteenths add ghost notes.",
      bd=(16, 3, 1), sn=(32, 16, 1), hh=(16, 8, 1), blend=(0, 0.35, 0), xy=(96, 116),
      dens=(69, 54, 120), clock="x2", vel=(120, 100, 90), vrand=(4, 40, 12)),
    E("Euclid Chaos", 120,
      "Euclidean patterns blended into a chaotic map: every bar bends a little.",
      bd=(16, 4, 1), sn=(16, 3, 5), hh=(16, 9, 1), blend=0.6, xy=(124, 224),
      dens=(118, 69, 147), chaos=(20, 24, 30), vel=(120, 110, 90),
      vrand=(6, 12, 20)),
]
