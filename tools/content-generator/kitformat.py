"""Kit-mapping files as the full product writes them.

Each file holds four kits; kit 1 is the one this edition plays. Every kit names a note
for each voice, an accent note for each voice and a note-off switch for each voice.
Most files carry "presetVersion"; two older files carry a bare "version" instead (4.0,
whose voice names are not read, and 5.0, whose voice names are).
"""

from xmlwriter import Element, document_bytes

AUTHOR = "Korvel Audio"
NOTE_NAMES = ("C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B")
VOICES = ("bd", "sn", "hh")
# One release date per file version; the reader ignores it.
TIMESTAMPS = {"1.0": "2023-06-12T14:30:00.000+02:00", "2.0": "2024-09-03T11:15:00.000+02:00",
              "4.0": "2022-02-21T09:45:00.000+01:00", "5.0": "2022-10-07T16:20:00.000+02:00"}


def note_name(note):
    """A MIDI note as the program names it, with C1 = 36."""
    if not 0 <= note <= 127:
        raise ValueError(note)
    return "%s%d" % (NOTE_NAMES[note % 12], note // 12 - 2)


class Instrument:
    """One mapping: where it lives, its version, channel and sound roles.

    roles maps a role ("kick", "snare", "ch", ...) to (note, sound name). The four kits
    are drawn from the roles by KIT_ROLES, each voice taking the first role present.
    names, when given, are the voice names a version 5.0 file stores.
    """

    def __init__(self, folder, model, version, channel, source, roles, names=None):
        self.folder, self.model, self.version = folder, model, version
        self.channel, self.source, self.roles, self.names = channel, source, roles, names

    @property
    def source_file_name(self):
        return "__".join(list(self.folder) + [self.model + ".xml"])


# Kit 1 is what this edition plays: kick, snare, closed hi-hat. Kits 2 to 4 offer
# alternatives for the full product: a second kick and side stick with the pedal hat,
# the toms, and kick, clap and ride. Accents go to a related, brighter sound.
KIT_ROLES = (
    (("kick",), ("snare",), ("ch",)),
    (("kick2", "kick"), ("rim", "snare2", "snare"), ("ph", "ch")),
    (("tom_lo", "kick"), ("tom_mid", "snare"), ("tom_hi", "ch")),
    (("kick",), ("clap", "snare"), ("ride", "oh", "ch")),
)
ACCENT_ROLES = (
    (("kick2", "kick"), ("clap", "snare2", "snare"), ("oh", "ch")),
    (("kick",), ("snare",), ("oh", "ch")),
    (("tom_lo", "kick"), ("tom_mid", "snare"), ("tom_hi", "oh", "ch")),
    (("kick2", "kick"), ("snare",), ("crash", "oh", "ch")),
)


def _pick(roles, candidates):
    for role in candidates:
        if role in roles:
            return roles[role]
    raise KeyError(candidates)


def kit_notes(instrument):
    """For each of the four kits: the (note, sound) of each voice and of its accent."""
    kits = []
    for voices, accents in zip(KIT_ROLES, ACCENT_ROLES):
        kits.append(([_pick(instrument.roles, c) for c in voices],
                     [_pick(instrument.roles, c) for c in accents]))
    return kits


def description(instrument):
    (bd, sn, hh), _ = kit_notes(instrument)[0]
    text = ("%s, MIDI channel %d (%s). BD plays %s (%s), SN %s (%s), HH %s (%s). "
            "Kits 2 to 4 hold the second kick, side stick and pedal hi-hat, the toms, and "
            "kick, clap and ride, where the instrument has them."
            % (instrument.model, instrument.channel, instrument.source, bd[1], note_name(bd[0]),
               sn[1], note_name(sn[0]), hh[1], note_name(hh[0])))
    if len(text) > 1000:
        raise ValueError(instrument.model)
    return text


def mapping_bytes(instrument):
    if instrument.version in ("4.0", "5.0"):
        attributes = [("version", instrument.version)]
    else:
        attributes = [("presetVersion", instrument.version)]
    attributes += [("timestamp", TIMESTAMPS[instrument.version]), ("author", AUTHOR)]
    root = Element("KitMapping", attributes)
    root.add(Element("Description", children=[description(instrument)]))
    if instrument.names is not None:
        for voice, name in zip(VOICES, instrument.names):
            root.add(Element("kit1_%s_name" % voice, [("value", name)]))
    if not 1 <= instrument.channel <= 16:
        raise ValueError(instrument.channel)
    root.add(Element("MIDI_Channel", [("value", str(instrument.channel))]))
    for k, (voices, accents) in enumerate(kit_notes(instrument), start=1):
        for voice, (note, _) in zip(VOICES, voices):
            root.add(Element("kit%d_%s_note" % (k, voice), [("value", note_name(note))]))
        for voice, (note, _) in zip(VOICES, accents):
            root.add(Element("kit%d_%s_acc_note" % (k, voice), [("value", note_name(note))]))
        for voice in VOICES:
            root.add(Element("kit%d_%s_note_off" % (k, voice), [("value", "1")]))
    return document_bytes(root)
