"""The "[Factory] Simple" presets: plain beats, in this edition's own file form.

Every voice plays its euclidean rhythm only (blend 1), so each preset plays exactly
the beat its name says, whatever the map holds; the map position behind it gives a
half-time variant when a blend is turned down. Each voice is (steps, pulses, start).
"""

from presetformat import make

PLAIN_MAP = {"xy": (96, 116), "dens": (69, 54, 120)}


def S(name, bpm, desc, bd, sn, hh, **kw):
    for key, value in PLAIN_MAP.items():
        kw.setdefault(key, value)
    kw.setdefault("vel", (120, 112, 96))
    steps, pulses, start = zip(bd, sn, hh)
    return make(name, bpm, desc, steps=steps, pulses=pulses, start=start, blend=1,
                full_product=False, **kw)


PRESETS = [
    S("Basic Beat", 100, "Kick on one and three, snare on two and four, hi-hat on every beat.",
      bd=(16, 2, 1), sn=(16, 2, 5), hh=(16, 4, 1)),
    S("Rock Eighths", 116, "A rock beat: kick on one and three, backbeat snare, eighth-note hi-hat.",
      bd=(16, 2, 1), sn=(16, 2, 5), hh=(16, 8, 1)),
    S("Rock Sixteenths", 104, "The rock beat with sixteenth-note hi-hat.",
      bd=(16, 2, 1), sn=(16, 2, 5), hh=(16, 16, 1), vel=(120, 112, 84)),
    S("Four On The Floor", 124, "A kick on every beat, snare on two and four, hi-hat on the off-beats.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(16, 4, 3)),
    S("Disco", 118, "Four on the floor with sixteenth hats, accented on the off-beats.",
      bd=(16, 4, 1), sn=(16, 2, 5), hh=(16, 16, 1), vel=(120, 112, 84),
      bender=(0, 0, 0, 0, -0.3)),
    S("Techno", 130, "A kick on every beat, a clap on four, off-beat hats.",
      bd=(16, 4, 1), sn=(16, 1, 13), hh=(16, 4, 3)),
    S("Half Time", 80, "One kick, one snare on beat three, eighth-note hats: the half-time feel.",
      bd=(16, 1, 1), sn=(16, 1, 9), hh=(16, 8, 1)),
    S("Double Time", 90, "Kick on every beat, snare on every off-beat, sixteenth hats.",
      bd=(16, 4, 1), sn=(16, 4, 3), hh=(16, 16, 1), vel=(120, 108, 84)),
    S("Hip Hop", 92, "Three kicks, a backbeat and lightly swung eighth hats.",
      bd=(16, 3, 1), sn=(16, 2, 5), hh=(16, 8, 1), swing=-20),
    S("Shuffle", 96, "A backbeat with sixteenth hats swung into triplets.",
      bd=(16, 2, 1), sn=(16, 2, 5), hh=(16, 16, 1), swing=-66, vel=(120, 112, 84)),
    S("One Drop", 76, "Kick and snare together on beat three, eighth-note hats.",
      bd=(16, 1, 9), sn=(16, 1, 9), hh=(16, 8, 1)),
    S("Trap", 140, "Half-time trap: three kicks, a snare on beat three, sixteenth hats.",
      bd=(16, 3, 1), sn=(16, 1, 9), hh=(16, 16, 1), vel=(124, 116, 84)),
    S("Drum and Bass", 174, "A fast two-step: kick on one and three, snare on two and four.",
      bd=(16, 2, 1), sn=(16, 2, 5), hh=(16, 8, 1)),
    S("Waltz", 96, "Three-four time: kick on one, snare on two and three, eighth hats.",
      bd=(12, 1, 1), sn=(12, 3, 1), hh=(12, 6, 1), prio=(1, 2, 2)),
    S("Metronome", 120, "A click on every beat and a kick on the first beat of the bar.",
      bd=(16, 1, 1), sn=(16, 0, 1), hh=(16, 4, 1), vel=(120, 112, 100)),
    S("Punk", 180, "Fast and straight: kick on one and three, snare on two and four, eighths.",
      bd=(16, 2, 1), sn=(16, 2, 5), hh=(16, 8, 1), vel=(124, 120, 104)),
    S("Ska", 150, "Kick on one and three, snare on two and four, hi-hat on the off-beats.",
      bd=(16, 2, 1), sn=(16, 2, 5), hh=(16, 4, 3)),
]
