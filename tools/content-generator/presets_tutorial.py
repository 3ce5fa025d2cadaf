"""The "[Factory] Tutorial Presets": one preset per step of the built-in tutorial.

Each carries the place of the tutorial card as fractions of the editor's width and
height (x, y, w, h), chosen next to the controls its step explains so that they stay
visible, plus the pointer's vertical place (a fraction of the card's height) and side.
The description is the card's text.
"""

from presetformat import make

# Card places at the editor's design size of 1050 x 467: the upper block of voice
# controls spans y 0.18..0.55, the lower block 0.62..0.99.
CENTRE = (0.35, 0.25, 0.30, 0.50, 0.3, "left")
HEADER_RIGHT = (0.50, 0.14, 0.27, 0.42, 0.05, "right")
UPPER = {x: (x, 0.18, 0.30, 0.38, 0.3, "left") for x in (0.20, 0.37, 0.44)}
UPPER_LEFT_OF_CLOCK = (0.60, 0.18, 0.30, 0.38, 0.3, "right")
LOWER = {x: (x, 0.58, 0.28, 0.40, 0.1, "top") for x in (0.35, 0.45, 0.50, 0.62)}
ABOVE_LOWER = {x: (x, 0.18, 0.30, 0.38, 0.9, "bottom") for x in (0.40, 0.45, 0.55, 0.62)}
LINEAR = (0.37, 0.58, 0.30, 0.40, 0.3, "left")

# Map positions that play a plain beat at clock x2 and a half-time beat at x1.
BOOM_BAP = {"xy": (60, 160), "dens": (107, 88, 118), "clock": "x2"}
HALF_TIME = {"xy": (112, 216), "dens": (141, 77, 242)}


def T(name, bpm, tutorial, desc, euclid=None, full_product=True, **kw):
    if euclid is not None:
        steps, pulses, start = zip(*euclid)
        kw.update(steps=steps, pulses=pulses, start=start)
    return make(name, bpm, desc, tutorial=tutorial, full_product=full_product, **kw)


PRESETS = [
    T("00 - WELCOME TO THE TUTORIAL", 90, CENTRE,
      "Welcome to Korvel ZQR Mivo. It makes no sound of its own: it plays MIDI notes for "
      "kick (BD), snare (SN) and hi-hat (HH) on your drum machine, sampler or DAW.\n\n"
      "Press the play button at the top right, or the space bar, to start the internal "
      "clock. The arrows at the bottom of this card step through the tutorial; every step "
      "loads a preset that shows one part of the instrument, so listen while you read. "
      "Close the card with the cross at any time; BUILT-IN TUTORIAL in the settings "
      "brings it back.",
      xy=(172, 244), dens=(117, 63, 143), clock="x2", swing=-30, hum=(4, 6, 8),
      vel=(118, 112, 92), vrand=(4, 6, 14), bender=(0, 0, 0.15, 0, 0.1)),
    T("01 - Select DRUM NOTES", 96, HEADER_RIGHT,
      "First tell Mivo which notes your instrument expects. Click the drum icon at the top "
      "to open the kit mappings and pick your drum machine, drum module, software "
      "instrument or host kit, or a General MIDI kit: the kick, snare and hi-hat notes and "
      "the MIDI channel are set in one go.\n\n"
      "In the settings choose the MIDI output (OUT - PORT) that leads to your instrument. "
      "When the three voices sound like a kick, a snare and a hi-hat, you are ready.",
      vel=(120, 112, 96), **BOOM_BAP),
    T("02 - TOPOGRAPHIC - DENSITY", 100, UPPER[0.37],
      "Each voice can read its pattern from the topographic map. DENSITY sets how much of "
      "it plays: turn a DENSITY knob up and weaker steps of the map join in, turn it down "
      "and only the strongest remain, until the voice falls silent at zero.\n\n"
      "The hi-hat starts sparse here. Bring the HH DENSITY up slowly and hear it fill in "
      "from a few hits to quarters, eighths and sixteenths. Then try the kick.",
      xy=(48, 88), dens=(61, 52, 60), clock="x2", vel=(120, 112, 96)),
    T("03 - TOPOGRAPHIC - CHAOS", 100, UPPER[0.44],
      "CHAOS adds chance to the map. Its heading shows the mode chosen in the settings: in "
      "ZQR mode every step gets fresh noise, so hits near the density threshold come and "
      "go and steady ones may drop out; in HW (HARDWARE) mode a random boost is drawn once "
      "per pattern cycle and only adds hits.\n\n"
      "Snare and hi-hat have some chaos here. Turn HH CHAOS up and the hats improvise; "
      "turn it to zero for a strict loop.",
      xy=(48, 88), dens=(80, 70, 150), clock="x2", chaos=(0, 12, 24), vel=(120, 112, 96),
      vrand=(0, 6, 12)),
    T("04 - TOPOGRAPHIC - XY MAP", 120, UPPER[0.20],
      "The XY MAP pad moves through a map of 25 drum patterns laid out on a five by five "
      "grid. Wherever the dot is, the four nearest patterns are blended, so the groove "
      "changes smoothly as you drag: the position picks the style, DENSITY how busy it "
      "is.\n\n"
      "Drag slowly from corner to corner and listen. When you find a groove you like, "
      "fine-tune the densities.",
      xy=(208, 176), dens=(110, 80, 94), clock="x2", vel=(122, 112, 96)),
    T("05 - EUCLIDEAN - STEPS and PULSES", 110, LOWER[0.45],
      "The second source of every voice is a euclidean rhythm. STEPS sets its length in "
      "sixteenth notes, PULSES how many hits are spread over it, as evenly as possible.\n\n"
      "BLEND is set to the euclidean side for all voices here. The kick plays 4 pulses in "
      "16 steps, four on the floor; the hi-hat 8 in 16, straight eighths. Set the HH "
      "PULSES to 16, then to 3, and hear the hits spread out evenly every time.",
      euclid=((16, 4, 1), (16, 2, 5), (16, 8, 1)), blend=1, vel=(120, 112, 96)),
    T("06 - EUCLIDEAN - PULSES - Odd Number", 100, LOWER[0.45],
      "Even pulse counts divide the bar neatly; odd ones cannot, and that is where the "
      "groove lives. 3 pulses in 8 steps make the tresillo, 5 in 16 the bossa nova "
      "figure.\n\n"
      "The kick plays 5 pulses in 16 steps here. Try 3, 7 or 9 and notice how the spacing "
      "becomes uneven, yet stays balanced.",
      euclid=((16, 5, 1), (16, 2, 5), (16, 8, 1)), blend=1, vel=(122, 112, 94)),
    T("07 - EUCLIDEAN -  START ON", 120, LOWER[0.50],
      "START ON rotates a pattern: it picks the step on which the pattern begins. The "
      "spacing stays, the pattern moves in time.\n\n"
      "The snare plays 2 pulses in 16 steps, which alone would land on beats one and "
      "three; START ON 5 moves them to two and four, a backbeat. The hi-hat's 4 pulses "
      "start on step 3 and fall on the off-beats. Set HH START ON to 1 and the hats move "
      "onto the beat with the kick.",
      euclid=((16, 4, 1), (16, 2, 5), (16, 4, 3)), blend=1, vel=(122, 112, 100)),
    T("08 - EUCLIDEAN - STEPS - Odd Number", 110, LOWER[0.45],
      "A pattern does not have to fill a bar. With other STEPS than 16 it repeats at its "
      "own length and drifts against the others.\n\n"
      "The hi-hat runs 3 pulses in 7 steps over kick and snare in 16: the cycles meet "
      "again only every seven bars. Try 5, 9 or 12 steps. When all three voices share an "
      "odd length, they make a bar in an odd meter, such as 7/16.",
      euclid=((16, 4, 1), (16, 2, 5), (7, 3, 1)), blend=1, vel=(122, 112, 96)),
    T("09 - BLEND - TOPOGRAPHIC or EUCLIDEAN", 120, LOWER[0.35],
      "Every voice has both sources, and BLEND chooses between them: at zero the voice "
      "plays only the map, fully turned up only its euclidean rhythm.\n\n"
      "Kick and hi-hat come from the map here, in a half-time feel, while the snare plays "
      "its euclidean backbeat. Turn BD BLEND all the way up and the map kick gives way to "
      "the kick's euclidean four on the floor.",
      euclid=((16, 4, 1), (16, 2, 5), (16, 8, 1)), blend=(0, 1, 0), vel=(122, 112, 92),
      **HALF_TIME),
    T("10 - BLEND - 50-50", 120, LOWER[0.35],
      "In between, BLEND is a probability. At the middle each note comes from the map or "
      "from the euclidean rhythm by chance, so the voice keeps changing between the two; "
      "where both sources hit at the same moment, exactly one note plays.\n\n"
      "Listen for a while: the groove never repeats exactly. Move a BLEND knob a little to "
      "one side to favour that source.",
      euclid=((16, 5, 1), (16, 2, 5), (16, 11, 1)), blend=0.5, vel=(122, 112, 92),
      vrand=(2, 6, 12), **HALF_TIME),
    T("11 - BLEND - Simplicity Works", 96, LOWER[0.35],
      "You do not need everything at once. Many good grooves use one source per voice: "
      "the map for a kick and snare with feel, a plain euclidean hi-hat for drive.\n\n"
      "This preset does just that. Small moves go a long way: a touch of DENSITY on the "
      "kick, one more or one less PULSE on the hat.",
      euclid=((16, 4, 1), (16, 2, 5), (16, 8, 1)), blend=(0, 0, 1), xy=(60, 160),
      dens=(107, 88, 118), clock=("x2", "x2", "x1"), vel=(120, 112, 92), vrand=(2, 4, 10)),
    T("12 - SWING - 16th Notes", 96, LOWER[0.62],
      "SWING moves every second sixteenth note. Negative values pull the notes on the "
      "beats and eighths earlier, which turns each pair of sixteenths into a long-short "
      "shuffle; positive values pull the off-beat sixteenths earlier, for a pushed, "
      "rushing feel. Near -66 the pairs reach a triplet feel.\n\n"
      "All three voices swing by the same amount here, so they stay together. Try swinging "
      "only the hi-hat and hear it lean against kick and snare.",
      euclid=((16, 3, 1), (16, 2, 5), (16, 16, 1)), blend=1, swing=-50,
      vel=(120, 112, 88), vrand=(2, 4, 12)),
    T("13 - SHIFT - Flam", 100, LOWER[0.62],
      "SHIFT moves a whole voice in time. At the centre (63) it sits on the grid; above, "
      "the voice comes later, below, earlier.\n\n"
      "Hi-hat and snare both hit on two and four here, and the snare is shifted a little "
      "late, so the two strike one after the other like a flam. Set SN SHIFT back to the "
      "centre and they hit together; push it further and the flam opens into a lazy "
      "drag.",
      euclid=((16, 2, 1), (16, 2, 5), (16, 8, 1)), blend=1, shift=(63, 68, 63),
      vel=(120, 116, 100)),
    T("14 - HUMANIZE", 100, LOWER[0.62],
      "HUMANIZE delays each note by a small random amount, as a drummer's timing varies "
      "from hit to hit. Notes are only ever delayed, never played early; the higher the "
      "value, the wider the spread.\n\n"
      "The hi-hat is humanized much more than kick and snare here. Turn HH HUMANIZE up to "
      "loosen it further, or to zero to snap it back to the grid.",
      euclid=((16, 3, 1), (16, 2, 5), (16, 16, 1)), blend=1, hum=(6, 8, 24),
      vel=(120, 112, 88), vrand=(2, 4, 12)),
    T("15 - CLOCK - Triplet Feel", 100, UPPER_LEFT_OF_CLOCK,
      "CLOCK sets each voice's own speed against the tempo, from /10 (ten times slower) to "
      "x10 (ten times faster); the display shows a dash at normal speed.\n\n"
      "The hi-hat runs at x1.5 here: its sixteenths become sixteenth triplets, and with "
      "every second step playing you hear eighth-note triplets over a straight kick and "
      "snare. Try /2 on the kick for half time, or x2 on the hi-hat for thirty-seconds.",
      euclid=((16, 4, 1), (16, 2, 5), (12, 6, 1)), blend=1, clock=("x1", "x1", "x1.5"),
      vel=(120, 112, 92)),
    T("16 - LINEAR DRUMMING", 104, LINEAR,
      "LINEAR DRUMMING keeps voices from playing on top of each other. In the matrix each "
      "row is a voice and each column a priority, 1 on the left. Where notes of several "
      "voices meet, only the highest priority plays, and after each note the lower voices "
      "wait for the LINEAR GRID set in the settings (a thirty-second here).\n\n"
      "The kick has priority 1, the snare 2, the hi-hat 3: the hi-hat plays sixteenths but "
      "drops out under every kick and snare. Double-click a column to give all voices the "
      "same priority and hear everything again.",
      euclid=((16, 4, 1), (16, 2, 5), (16, 16, 1)), blend=(0, 1, 1), xy=(60, 160),
      dens=(107, 88, 118), clock=("x2", "x1", "x1"), prio=(1, 2, 3), grid="32N",
      vel=(120, 112, 90)),
    T("17 - BEAT MONITOR", 120, ABOVE_LOWER[0.55],
      "BEAT MONITOR in the settings switches the activity lights on and off. With it on, "
      "the small dots beside the controls light up for each decision: a map hit, a hit "
      "made by chaos, the source that BLEND picked, a euclidean hit and its start step, "
      "the probability gates and the velocity.\n\n"
      "Watch the dots while this groove plays to see where each note comes from, and turn "
      "the monitor off for a calmer screen. The pattern lights on the right always flash "
      "with the notes; click one to hear that voice.",
      euclid=((16, 4, 1), (16, 2, 5), (32, 16, 1)), blend=(0, 0, 0.3), xy=(44, 204),
      dens=(64, 136, 116), clock="x2", chaos=(0, 10, 8), pre=(100, 90, 100),
      vel=(122, 112, 96), vrand=(4, 12, 12), full_product=False),
    T("18 - LEVEL", 100, ABOVE_LOWER[0.40],
      "LEVEL sets each voice's velocity, from 0 to 127; a note whose velocity ends up at 0 "
      "is not sent.\n\n"
      "The hi-hat sits well below kick and snare here. Balance the three LEVEL knobs the "
      "way a drummer balances their limbs; most drum instruments also change their tone "
      "with velocity.",
      euclid=((16, 4, 1), (16, 2, 5), (16, 16, 1)), blend=1, vel=(120, 96, 64)),
    T("19 - RANDOM", 100, ABOVE_LOWER[0.45],
      "RANDOM mixes a random velocity into LEVEL: at 0 every note has the same velocity, "
      "at 100 it is completely random. A little randomness makes repeated hits sound less "
      "mechanical.\n\n"
      "The hi-hat has RANDOM at 40 here, the snare at 0. Listen to the difference, then "
      "give the snare a little too.",
      euclid=((16, 4, 1), (16, 2, 5), (16, 16, 1)), blend=1, vel=(120, 112, 100),
      vrand=(0, 0, 40)),
    T("20 - VELOCITY BENDER", 100, ABOVE_LOWER[0.55],
      "The VELOCITY BENDER shapes velocity by the place in the bar. Each of its knobs (1N, "
      "2N, 4N, 4NT, 8N) is a wave that repeats every whole note, half note, quarter note, "
      "quarter triplet or eighth note: turned up it makes the start of each of those "
      "lengths louder and the middle softer, turned down the opposite.\n\n"
      "4N and 8N accent the beats and eighths of the sixteenth hi-hat here. Turn 2N down "
      "for a heavier backbeat. The button beside the knobs sets them at random and, "
      "pressed again, back to zero.",
      euclid=((16, 4, 1), (16, 2, 5), (16, 16, 1)), blend=1, vel=(100, 100, 90),
      bender=(0, 0, 0.5, 0, 0.3)),
    T("21 - DRUM NOTE", 100, ABOVE_LOWER[0.62],
      "DRUM NOTE shows the MIDI note each voice sends, by its name (C1 is note 36). Drag "
      "a display to change the note, for example to send the hi-hat to an open hi-hat or "
      "the snare to a clap; click a voice's pattern light on the right to hear its "
      "note.\n\n"
      "Presets never change these notes: a kit mapping does, together with the MIDI "
      "channel. Notes you set here can be saved as your own kit mapping in the browser.",
      euclid=((16, 2, 1), (16, 2, 5), (16, 8, 1)), blend=1, vel=(120, 112, 96)),
    T("99 - THANK YOU", 124, CENTRE,
      "That is the whole instrument. Every factory preset is a starting point: open one "
      "in the browser, move the XY MAP, change a few densities and save the result as "
      "your own preset.\n\n"
      "Thank you for playing with Korvel ZQR Mivo. You can come back to this tutorial any "
      "time from BUILT-IN TUTORIAL in the settings.",
      euclid=((16, 4, 1), (16, 2, 5), (32, 16, 1)), blend=(0, 0, 0.3), xy=(204, 176),
      dens=(108, 78, 91), clock="x2", swing=-18, hum=(0, 4, 6), vel=(124, 112, 96),
      vrand=(0, 8, 18), bender=(0, 0, 0, 0, 0.3)),
]
