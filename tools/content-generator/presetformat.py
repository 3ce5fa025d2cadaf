"""Preset files: the stored rows, their encodings, and the two root forms.

A preset names every parameter of the pattern (the three MIDI notes excepted, which
belong to kit mappings) under its stored name, then the chaos mode. Files of this
edition have the root "KorvelZQRMivo"; files of the full product have the root
"KorvelZQR" and carry further rows (accent voices, mutes and solos, bender
instruments, master controls) that this edition's reader skips, and store the three
linear-drumming priorities on the full product's six-step scale.
"""

from xmlwriter import Element, document_bytes

VOICES = ("bd", "sn", "hh")
AUTHOR = "Korvel Audio"
FORMAT_VERSION = "1.0"
PRESET_VERSION = "2.0"
ROOT_EDITION = "KorvelZQRMivo"
ROOT_FULL_PRODUCT = "KorvelZQR"

CLOCK_LABELS = ("/10", "/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2.5", "/2", "/1.5", "x1",
                "x1.5", "x2", "x2.5", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10")
NOTE_DURATION_LABELS = ("4N", "8N", "16N", "32N", "64N")
LINEAR_GRID_LABELS = ("64N", "32N", "16N", "8N", "4N", "MIN")
CHAOS_MODES = ("ZQR", "HARDWARE")


class Param:
    """One stored row: parameter ID, stored name, kind, range, step and default.

    kind is "int", "float" (two decimals), "clock", "priority", "duration" or "grid";
    the last four are choices, held here as their index.
    """

    def __init__(self, pid, stored, kind, low, high, step, default):
        self.pid, self.stored, self.kind = pid, stored, kind
        self.low, self.high, self.step, self.default = low, high, step, default


def _per_voice(suffix, stored_suffix, kind, low, high, step, default):
    return [Param("%s_%s" % (v, suffix), "%s_%s" % (v, stored_suffix), kind, low, high, step, default)
            for v in VOICES]


# In the processor's parameter order, which is the order the program writes them in.
PARAMETERS = (
    [Param("topographic_x", "map_x", "int", 0, 255, 1, 45),
     Param("topographic_y", "map_y", "int", 0, 255, 1, 220)]
    + [Param(pid, "%s_density" % v, "int", 0, 255, 1, 0)
       for pid, v in zip(("density_bd", "density_sd", "density_hh"), VOICES)]
    + _per_voice("chaos", "chaos", "int", 0, 127, 1, 0)
    + _per_voice("engine_probability", "blend", "float", 0, 1, 0.01, 0)
    + _per_voice("euclidean_steps", "steps", "int", 2, 32, 1, 16)
    + _per_voice("euclidean_pulses", "pulses", "int", 0, 32, 1, 4)
    + _per_voice("euclidean_start", "start", "int", 1, 32, 1, 1)
    + _per_voice("swing", "swing", "float", -99, 99, 0.1, 0)
    + _per_voice("shift", "shift", "float", 0, 126, 0.1, 63)
    + _per_voice("humanize", "humanize", "float", 0, 127, 0.1, 0)
    + _per_voice("clock_ratio", "clock", "clock", 0, 22, 1, 11)
    + _per_voice("probability_pre", "pre_prob", "float", 0, 100, 1, 100)
    + [Param("linear_priority_%s" % v, "%s_priority" % v, "priority", 0, 2, 1, 0) for v in VOICES]
    + _per_voice("probability_post", "post_prob", "float", 0, 100, 1, 100)
    + _per_voice("vel_value", "level", "int", 0, 127, 1, 120)
    + _per_voice("vel_randomize", "level_rand", "float", 0, 100, 0.01, 0)
    + [Param("accent_bender_slider_" + r, "bender_" + r, "float", -1, 1, 0.01, 0)
       for r in ("1n", "2n", "4n", "4nt", "8n")]
    + [Param("note_duration", "note_duration", "duration", 0, 4, 1, 2),
       Param("linear_grid", "linear_grid", "grid", 0, 5, 1, 2)]
)
BY_ID = {p.pid: p for p in PARAMETERS}


def defaults():
    return {p.pid: p.default for p in PARAMETERS}


def check_value(param, value):
    """Rejects a value outside the parameter's range or off its step grid."""
    if not param.low <= value <= param.high:
        raise ValueError("%s = %r is outside %r..%r" % (param.pid, value, param.low, param.high))
    steps = (value - param.low) / param.step
    if abs(steps - round(steps)) > 1e-6:
        raise ValueError("%s = %r is not a multiple of %r" % (param.pid, value, param.step))


def _fixed2(value):
    text = "%.2f" % value
    return "0.00" if text == "-0.00" else text


def encode(param, value, full_product):
    if param.kind == "int":
        return str(int(round(value)))
    if param.kind == "float":
        return _fixed2(value)
    if param.kind == "clock":
        return CLOCK_LABELS[value]
    if param.kind == "duration":
        return NOTE_DURATION_LABELS[value]
    if param.kind == "grid":
        return LINEAR_GRID_LABELS[value]
    if param.kind == "priority":
        # The full product ranks six voices (three main, three accent); its files put the
        # main voices on the odd steps of that scale, and the reader ranks them back.
        return "PRIORITY %d" % (2 * value + 1 if full_product else value + 1)
    raise ValueError(param.kind)


class Preset:
    """A preset's content: values by parameter ID, tempo, chaos mode and texts."""

    def __init__(self, name, bpm, description, values, chaos_mode="ZQR", full_product=True,
                 tutorial=None):
        self.name = name
        self.bpm = bpm
        self.description = description
        self.values = values
        self.chaos_mode = chaos_mode
        self.full_product = full_product
        self.tutorial = tutorial  # (x, y, w, h, tipY, tipSide) or None


def _triple(value):
    return tuple(value) if isinstance(value, (tuple, list)) else (value, value, value)


# Short keys of the preset tables, each for one per-voice family (or a global value).
_VOICE_KEYS = {
    "chaos": "chaos", "blend": "engine_probability", "steps": "euclidean_steps",
    "pulses": "euclidean_pulses", "start": "euclidean_start", "swing": "swing",
    "shift": "shift", "hum": "humanize", "pre": "probability_pre", "post": "probability_post",
    "vel": "vel_value", "vrand": "vel_randomize",
}


def make(name, bpm, description, xy=None, dens=None, clock=None, prio=None, bender=None,
         dur=None, grid=None, mode="ZQR", full_product=True, tutorial=None, **voice_values):
    """Builds a preset from defaults and the compact keys of the tables.

    Per-voice keys take one value for all three voices or a (bd, sn, hh) triple.
    clock takes storage labels ("x2"), prio the priorities 1..3, dur and grid labels.
    """
    values = defaults()
    if xy is not None:
        values["topographic_x"], values["topographic_y"] = xy
    if dens is not None:
        for pid, d in zip(("density_bd", "density_sd", "density_hh"), _triple(dens)):
            values[pid] = d
    if clock is not None:
        for v, label in zip(VOICES, _triple(clock)):
            values["%s_clock_ratio" % v] = CLOCK_LABELS.index(label)
    if prio is not None:
        for v, p in zip(VOICES, _triple(prio)):
            values["linear_priority_%s" % v] = p - 1
    if bender is not None:
        for rate, amount in zip(("1n", "2n", "4n", "4nt", "8n"), bender):
            values["accent_bender_slider_" + rate] = amount
    if dur is not None:
        values["note_duration"] = NOTE_DURATION_LABELS.index(dur)
    if grid is not None:
        values["linear_grid"] = LINEAR_GRID_LABELS.index(grid)
    for key, amounts in voice_values.items():
        suffix = _VOICE_KEYS[key]
        for v, amount in zip(VOICES, _triple(amounts)):
            values["%s_%s" % (v, suffix)] = amount
    for param in PARAMETERS:
        check_value(param, values[param.pid])
    for v in VOICES:
        steps = values["%s_euclidean_steps" % v]
        if values["%s_euclidean_pulses" % v] > steps or values["%s_euclidean_start" % v] > steps:
            raise ValueError("%s: %s pulses or start beyond its %d steps" % (name, v, steps))
    if mode not in CHAOS_MODES:
        raise ValueError(mode)
    if not 40 <= bpm <= 240:
        raise ValueError("%s: tempo %r" % (name, bpm))
    if len(description) > 1000:
        raise ValueError("%s: description of %d characters" % (name, len(description)))
    return Preset(name, bpm, description, values, mode, full_product, tutorial)


def _param(stored, value):
    return Element("PARAM", [("id", stored), ("value", value)])


def _full_product_rows(preset):
    """The rows of a full-product file, in that product's order."""
    vals = preset.values
    rows = []

    def main(pid):
        param = BY_ID[pid]
        rows.append(_param(param.stored, encode(param, vals[pid], True)))

    def accent(pid, stored_suffix, value):
        rows.append(_param("%s_acc_%s" % (pid, stored_suffix), value))

    main("topographic_x")
    main("topographic_y")
    for pid in ("density_bd", "density_sd", "density_hh"):
        main(pid)
    for v, pid in zip(VOICES, ("density_bd", "density_sd", "density_hh")):
        accent(v, "density", str(vals[pid] // 2))
    for suffix, stored_suffix in (("chaos", "chaos"), ("engine_probability", "blend"),
                                  ("euclidean_steps", "steps"), ("euclidean_pulses", "pulses"),
                                  ("euclidean_start", "start")):
        for v in VOICES:
            main("%s_%s" % (v, suffix))
        for v in VOICES:
            pid = "%s_%s" % (v, suffix)
            accent(v, stored_suffix, encode(BY_ID[pid], vals[pid], True))
    for suffix in ("swing", "shift", "humanize", "clock_ratio", "probability_pre"):
        for v in VOICES:
            main("%s_%s" % (v, suffix))
    for kind in ("pre_mute", "pre_solo"):
        for v in VOICES:
            rows.append(_param("%s_%s" % (v, kind), "0"))
    for v in VOICES:
        main("linear_priority_%s" % v)
    for v in VOICES:
        main("%s_probability_post" % v)
    for kind in ("post_solo", "post_mute"):
        for v in VOICES:
            rows.append(_param("%s_%s" % (v, kind), "0"))
    for v in VOICES:
        main("%s_vel_value" % v)
    for v in VOICES:
        accent(v, "level", str(min(127, vals["%s_vel_value" % v] + 7)))
    for v in VOICES:
        main("%s_vel_randomize" % v)
    for v in VOICES:
        rows.append(_param("%s_bender" % v, "1"))
    for rate in ("1n", "2n", "4n", "4nt", "8n"):
        main("accent_bender_slider_" + rate)
    main("note_duration")
    main("linear_grid")
    for name, value in (("master_density", "0"), ("master_chaos", "0"),
                        ("master_sliders_toggle", "0"), ("master_limit_tick", "0"),
                        ("beat_monitor", "1")):
        rows.append(_param(name, value))
    return rows


def _edition_rows(preset):
    return [_param(p.stored, encode(p, preset.values[p.pid], False)) for p in PARAMETERS]


def _number(value):
    text = ("%.3f" % value).rstrip("0")
    return text + "0" if text.endswith(".") else text


def preset_bytes(preset):
    root = Element(ROOT_FULL_PRODUCT if preset.full_product else ROOT_EDITION,
                   [("version", FORMAT_VERSION), ("presetVersion", PRESET_VERSION),
                    ("bpm", str(preset.bpm)), ("author", AUTHOR)])
    if preset.tutorial is not None:
        x, y, w, h, tip_y, tip_side = preset.tutorial
        root.attributes += [("tutorialX", _number(x)), ("tutorialY", _number(y)),
                            ("tutorialW", _number(w)), ("tutorialH", _number(h)),
                            ("tutorialTipY", _number(tip_y)), ("tutorialTipSide", tip_side)]
    if preset.description:
        root.add(Element("Description", children=[preset.description]))
    rows = _full_product_rows(preset) if preset.full_product else _edition_rows(preset)
    root.children += rows
    root.add(_param("chaos_type", preset.chaos_mode))
    return document_bytes(root)
