"""The factory kit mappings: note maps of the instruments and the files built on them.

Each note map lists, per line, a sound role, its MIDI note and the sound's name as the
instrument's MIDI implementation or default kit gives it. Roles: kick, kick2, snare,
snare2, rim, clap, ch (closed hi-hat), ph (pedal or second closed hi-hat), oh (open
hi-hat), tom_lo, tom_mid, tom_hi, crash, ride.
"""

from kitformat import Instrument


def note_map(text):
    roles = {}
    for line in text.strip().splitlines():
        role, note, sound = line.split(None, 2)
        roles[role] = (int(note), sound)
    return roles


GENERAL_MIDI = note_map("""
kick 36 Bass Drum 1
kick2 35 Acoustic Bass Drum
rim 37 Side Stick
snare 38 Acoustic Snare
clap 39 Hand Clap
snare2 40 Electric Snare
ch 42 Closed Hi-Hat
ph 44 Pedal Hi-Hat
oh 46 Open Hi-Hat
tom_lo 43 High Floor Tom
tom_mid 47 Low-Mid Tom
tom_hi 50 High Tom
crash 49 Crash Cymbal 1
ride 51 Ride Cymbal 1
""")

# Roland's rhythm composers share one layout; each model has the sounds it has.
TR_8S = note_map("""
kick 36 Bass Drum
kick2 35 Bass Drum (alternate note)
rim 37 Rim Shot
snare 38 Snare Drum
clap 39 Hand Clap
snare2 40 Snare Drum (alternate note)
ch 42 Closed Hi-Hat
ph 44 Closed Hi-Hat (alternate note)
oh 46 Open Hi-Hat
tom_lo 43 Low Tom
tom_mid 47 Mid Tom
tom_hi 50 High Tom
crash 49 Crash Cymbal
ride 51 Ride Cymbal
""")
TR_8 = {r: n for r, n in TR_8S.items() if r not in ("kick2", "snare2", "ph")}
TR_6S = {r: n for r, n in TR_8S.items()
         if r in ("kick", "snare", "clap", "ch", "oh", "tom_lo")}
TR_06 = note_map("""
kick 36 Bass Drum
kick2 35 Bass Drum (alternate note)
snare 38 Snare Drum
snare2 40 Snare Drum (alternate note)
ch 42 Closed Hi-Hat
ph 44 Closed Hi-Hat (alternate note)
oh 46 Open Hi-Hat
tom_lo 47 Low Tom
tom_hi 50 High Tom
crash 49 Cymbal
""")
TR_08 = note_map("""
kick 36 Bass Drum
kick2 35 Bass Drum (alternate note)
rim 37 Rim Shot
snare 38 Snare Drum
clap 39 Hand Clap
snare2 40 Snare Drum (alternate note)
ch 42 Closed Hi-Hat
ph 44 Closed Hi-Hat (alternate note)
oh 46 Open Hi-Hat
tom_lo 43 Low Tom
tom_mid 47 Mid Tom
tom_hi 50 High Tom
crash 49 Cymbal
""")
TR_1000 = note_map("""
kick 36 BD
kick2 35 BD Layer A
rim 37 RS
snare 38 SD
clap 39 HC
snare2 40 SD Layer A
ch 42 CH
ph 44 CH Layer B
oh 46 OH
tom_lo 43 LT
tom_hi 50 HT
crash 49 CC
ride 51 RC
""")
V_DRUMS = note_map("""
kick 36 Kick
rim 37 Snare Cross Stick
snare 38 Snare Head
snare2 40 Snare Rim
ch 42 Hi-Hat Closed Bow
ph 44 Hi-Hat Pedal
oh 46 Hi-Hat Open Bow
tom_lo 43 Tom 3 Head
tom_mid 45 Tom 2 Head
tom_hi 48 Tom 1 Head
crash 49 Crash 1 Bow
ride 51 Ride Bow
""")
RD_8 = note_map("""
kick 36 Bass Drum
rim 37 Rim Shot / Claves
clap 39 Clap / Maracas
snare 40 Snare Drum
ch 42 Closed Hat
oh 46 Open Hat
tom_lo 45 Low Tom / Low Conga
tom_mid 47 Mid Tom / Mid Conga
tom_hi 50 Hi Tom / Hi Conga
crash 51 Cymbal
""")
RD_9 = note_map("""
kick 36 Bass Drum
rim 37 Rim Shot
snare 38 Snare Drum
clap 39 Clap
ch 42 Closed Hat
oh 46 Open Hat
tom_lo 45 Low Tom
tom_mid 47 Mid Tom
tom_hi 50 Hi Tom
crash 49 Crash
ride 51 Ride
""")
LM_DRUM = note_map("""
kick 36 Bass Drum
rim 37 Sidestick
clap 39 Claps
snare 40 Snare Drum
ch 42 Closed Hi-Hat
oh 46 Open Hi-Hat
tom_lo 45 Low Tom
tom_mid 47 Mid Tom
tom_hi 50 High Tom
crash 49 Crash Cymbal
ride 51 Ride Cymbal
""")
AIRBASE_99 = note_map("""
kick 36 Kick Drum
rim 37 Rim Shot
clap 39 Clap
snare 40 Snare Drum
tom_lo 41 Lo Tom
ch 42 Closed Hi-Hat
tom_hi 43 Hi Tom
ph 44 Closed Hi-Hat Long
oh 46 Open Hi-Hat
crash 49 Crash
ride 52 Ride
""")
# The keyboard mapping on channel 16, at each instrument's basic tuning.
ALPHA_BASE = note_map("""
kick 36 Kick Drum
snare 40 Snare Drum
ch 44 Closed Hi-Hat
oh 48 Open Hi-Hat
clap 52 Clap
rim 56 Rim Shot
crash 60 Crash
ride 64 Ride
""")
NORD_DRUM = note_map("""
kick 60 Channel 1
snare 62 Channel 2
ch 64 Channel 3
tom_lo 65 Channel 4
tom_mid 67 Channel 5
tom_hi 69 Channel 6
""")
DRM1 = note_map("""
kick 36 Kick
snare 38 Snare
clap 39 Clap
ch 44 Hihat 1 Closed
oh 46 Hihat 1 Open
ph 49 Hihat 2 Closed
ride 51 Hihat 2 Open / Cymbal
tom_lo 45 Drum 1
tom_hi 50 Drum 2
""")
DRUMSTATION = note_map("""
kick 36 808 Bass Drum
rim 37 808 Rim Shot
snare 38 808 Snare Drum
clap 39 808 Hand Clap
snare2 40 808 Snare Drum (alternate note)
ch 42 808 Closed Hi-Hat
ph 44 808 Closed Hi-Hat (alternate note)
oh 46 808 Open Hi-Hat
tom_lo 43 808 Low Tom
tom_mid 47 808 Mid Tom
tom_hi 50 808 High Tom
crash 49 808 Crash Cymbal
ride 51 909 Ride Cymbal
""")
LIVEN = note_map("""
kick 36 Kick 1
kick2 35 Kick 2
rim 37 Stick
snare 38 Snare 1
clap 39 Clap
snare2 40 Snare 2
ch 42 Hat 1
oh 46 Hat 2
crash 49 Cymbal 1
ride 51 Cymbal 2
""")
UNO_DRUM = note_map("""
kick 36 Kick 1
kick2 35 Kick 2
rim 37 Rim
snare 38 Snare
clap 39 Clap
ch 42 Closed Hat
oh 46 Open Hat
tom_lo 41 Tom 1
tom_hi 43 Tom 2
crash 49 Cymbal
ride 51 Ride
""")
VOLCA_BEATS = note_map("""
kick 36 Kick
snare 38 Snare
clap 39 Clap
ch 42 Closed Hat
oh 46 Open Hat
tom_lo 43 Low Tom
tom_hi 50 High Tom
""")
# Redrum's ten drum channels sit on C1 to A1; channels 8 and 9 are the exclusive
# hi-hat pair.
REDRUM = note_map("""
kick 36 Drum Channel 1 (Bass Drum)
snare 37 Drum Channel 2 (Snare)
rim 38 Drum Channel 3
clap 39 Drum Channel 4
tom_lo 40 Drum Channel 5
tom_mid 41 Drum Channel 6
tom_hi 42 Drum Channel 7
ch 43 Drum Channel 8 (Closed Hi-Hat)
oh 44 Drum Channel 9 (Open Hi-Hat)
crash 45 Drum Channel 10
""")

GM_SOURCE = "General MIDI drum map"
DEFAULT_SOURCE = "default note map"


def _host(host, version, kits, source="drum-rack layout on the General MIDI notes", roles=None):
    return [Instrument(("[Factory] Software", host), kit, version, 1, source,
                       GENERAL_MIDI if roles is None else roles) for kit in kits]


INSTRUMENTS = (
    [Instrument(("[Factory] General MIDI",), "GM Standard Kit", "1.0", 10, GM_SOURCE, GENERAL_MIDI),
     Instrument(("[Factory] General MIDI",), "GM Standard Kit (Channel 1)", "2.0", 1, GM_SOURCE,
                GENERAL_MIDI)]
    + [Instrument(("[Factory] Hardware",), model, version, channel, source, roles, names)
       for model, version, channel, source, roles, names in (
           ("DRM1 MKIV", "1.0", 10, DEFAULT_SOURCE, DRM1, None),
           ("DrumStation", "4.0", 10, "808 sound set", DRUMSTATION, None),
           ("LIVEN Bass and Beat", "1.0", 10, "drum track", LIVEN, None),
           ("UNO Drum", "1.0", 10, "element mapping", UNO_DRUM, None),
           ("Volca Beats", "5.0", 10, "parts", VOLCA_BEATS, ("KICK", "SNARE", "CL HAT")))]
    + [Instrument(("[Factory] Hardware", "Roland"), model, "1.0", channel, source, roles)
       for model, channel, source, roles in (
           ("TD-07", 10, "V-Drums note map", V_DRUMS),
           ("TD-17", 10, "V-Drums note map", V_DRUMS),
           ("TD-27", 10, "V-Drums note map", V_DRUMS),
           ("TR-06", 10, "note map", TR_06),
           ("TR-08", 1, "note map", TR_08),
           ("TR-09", 10, "note map", TR_8S),
           ("TR-1000", 10, "single channel mode", TR_1000),
           ("TR-6S", 10, "note map", TR_6S),
           ("TR-8", 10, "note map", TR_8),
           ("TR-8S", 10, "note map", TR_8S),
           ("TR-909", 10, "note map", TR_8S))]
    + [Instrument(("[Factory] Hardware", "Behringer"), model, "1.0", 10, DEFAULT_SOURCE, roles)
       for model, roles in (("LM Drum", LM_DRUM), ("RD-8", RD_8), ("RD-8 MKII", RD_8),
                            ("RD-9", RD_9))]
    + [Instrument(("[Factory] Hardware", "Jomox"), "Airbase 99", "1.0", 10, DEFAULT_SOURCE,
                  AIRBASE_99),
       Instrument(("[Factory] Hardware", "Jomox"), "Alpha Base", "1.0", 16, "keyboard mapping",
                  ALPHA_BASE)]
    + [Instrument(("[Factory] Hardware", "Nord"), model, "1.0", 10, "drum channels 1 to 6",
                  NORD_DRUM) for model in ("Drum 2", "Drum 3P")]
    + [Instrument(("[Factory] Software",), model, "2.0", channel, GM_SOURCE, GENERAL_MIDI)
       for model, channel in (
           ("AVL Black Pearl", 10), ("AVL Red Zeppelin", 10), ("Abbey Road 60s Drummer", 1),
           ("Abbey Road Modern Drummer", 1), ("Addictive Drums 2", 1), ("BFD3", 1),
           ("DrumGizmo DRSKit", 10), ("Drumkv1", 10), ("EZdrummer 2", 1), ("EZdrummer 3", 1),
           ("FluidSynth GM", 10), ("GeneralUser GS", 10), ("Groove Agent 5", 10),
           ("Hydrogen GMRockKit", 10), ("MS Basic", 10), ("MT Power Drum Kit 2", 1),
           ("Perfect Drums", 1), ("Studio Drummer", 1), ("Superior Drummer 3", 1),
           ("TiMidity GM", 10))]
    + _host("Ableton Live", "1.0", ("606 Kit", "707 Kit", "808 Kit", "909 Kit", "Acoustic Kit",
                                    "Boom Bap Kit", "House Kit", "Lo-Fi Kit", "Techno Kit",
                                    "Trap Kit"))
    + _host("Bitwig Studio", "1.0", ("808 Kit", "909 Kit", "Acoustic Kit", "Breakbeat Kit",
                                     "Dub Kit", "Electro Kit", "Minimal Kit", "Modular Kit",
                                     "Techno Kit"))
    + _host("Cubase", "1.0", ("Acoustic Kit", "Brush Kit", "Electro Kit", "Funk Kit",
                              "Hip Hop Kit", "Jazz Kit", "Pop Kit", "Rock Kit", "Studio Kit",
                              "Vintage Kit"), source="Groove Agent SE, General MIDI drum map")
    + _host("FL Studio", "1.0", ("808 Kit", "909 Kit", "Acoustic Kit", "Dubstep Kit",
                                 "Future Bass Kit", "Hip Hop Kit", "House Kit", "Lo-Fi Kit",
                                 "Trap Kit", "UK Drill Kit"), source="FPC, General MIDI drum map")
    + _host("GarageBand", "1.0", ("Acoustic Kit", "Boom Bap Kit", "Electronic Kit",
                                  "Hip Hop Kit", "Pop Kit", "Rock Kit", "Soul Kit", "Trap Kit"),
            source="Drummer kits, General MIDI drum map")
    + _host("Logic Pro", "1.0", ("808 Kit", "909 Kit", "Acoustic Kit", "Brush Kit",
                                 "Drum Kit Designer", "Electro Kit", "Funk Kit", "Jazz Kit",
                                 "Rock Kit", "Vintage Kit"),
            source="Drum Machine Designer and Drum Kit Designer, General MIDI drum map")
    + _host("Reason", "1.0", ("Redrum 606 Kit", "Redrum 707 Kit", "Redrum 808 Kit",
                              "Redrum 909 Kit", "Redrum Acoustic Kit", "Redrum Dub Kit",
                              "Redrum Electro Kit", "Redrum Hip Hop Kit", "Redrum House Kit",
                              "Redrum Techno Kit"), source="Redrum drum channels", roles=REDRUM)
    + _host("Studio One", "2.0", ("808 Kit", "909 Kit", "Acoustic Kit", "Electro Kit",
                                  "Hip Hop Kit", "House Kit", "Lo-Fi Kit", "Rock Kit",
                                  "Trap Kit"), source="Impact XT, General MIDI drum map")
)
