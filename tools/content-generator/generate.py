#!/usr/bin/env python3
"""Writes the factory presets, kit mappings and themes into content/.

    tools/content-generator/generate.py            rewrite content/presets, content/kit-mappings
                                                   and content/themes from the tables here
    tools/content-generator/generate.py --check    write them into a temporary folder and
                                                   fail unless the committed files are the same

Each family is a flat folder whose file names are the files' source names: the path
inside the family's factory folder with "__" standing for every folder separator.
"""

import argparse
import os
import re
import sys
import tempfile

# Keep the source tree clean: the tables are imported, not cached.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kitformat  # noqa: E402
import kitmappings  # noqa: E402
import presetformat  # noqa: E402
import presets_complex  # noqa: E402
import presets_euclidean  # noqa: E402
import presets_simple  # noqa: E402
import presets_tutorial  # noqa: E402
import themes  # noqa: E402

CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
FAMILIES = ("presets", "kit-mappings", "themes")

PRESET_FOLDERS = (
    ("[Factory] Complex", presets_complex.PRESETS),
    ("[Factory] Euclidean", presets_euclidean.PRESETS),
    ("[Factory] Simple", presets_simple.PRESETS),
    ("[Factory] Tutorial Presets", presets_tutorial.PRESETS),
)
INIT = presetformat.make("[Factory] Init", 120, "Every parameter at its default value.")


def resource_name(source_file_name):
    """The name the program embeds a file under (blanks and full stops become "_")."""
    name = re.sub(r"[^A-Za-z0-9_]", "", source_file_name.replace(" ", "_").replace(".", "_"))
    return "_" + name if name[:1].isdigit() else name


def _check_names(family, files):
    seen = {}
    for source_name in files:
        stem = source_name[:-len(".xml")]
        parts = stem.split("__")
        if any(part != part.strip() or not part.strip() or "/" in part for part in parts):
            raise ValueError("%s: bad source file name %r" % (family, source_name))
        resource = resource_name(source_name)
        if resource in seen:
            raise ValueError("%s: %r and %r share the resource name %s"
                             % (family, seen[resource], source_name, resource))
        seen[resource] = source_name


def build():
    """Every generated file, by family and source file name."""
    presets = {"[Factory] Init.xml": presetformat.preset_bytes(INIT)}
    for folder, folder_presets in PRESET_FOLDERS:
        for preset in folder_presets:
            source_name = "%s__%s.xml" % (folder, preset.name)
            if source_name in presets:
                raise ValueError("duplicate preset " + source_name)
            presets[source_name] = presetformat.preset_bytes(preset)

    mappings = {}
    for instrument in kitmappings.INSTRUMENTS:
        source_name = instrument.source_file_name
        if source_name in mappings:
            raise ValueError("duplicate kit mapping " + source_name)
        mappings[source_name] = kitformat.mapping_bytes(instrument)

    theme_files = {}
    for theme in themes.THEMES:
        if theme.source_file_name in theme_files:
            raise ValueError("duplicate theme " + theme.source_file_name)
        theme_files[theme.source_file_name] = themes.theme_bytes(theme)

    families = {"presets": presets, "kit-mappings": mappings, "themes": theme_files}
    for family, files in families.items():
        _check_names(family, files)
    return families


def write(root, families):
    for family, files in families.items():
        folder = os.path.join(root, family)
        os.makedirs(folder, exist_ok=True)
        for stale in set(os.listdir(folder)) - set(files):
            if stale.endswith(".xml"):
                os.remove(os.path.join(folder, stale))
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


def differences(expected_root, actual_root):
    found = []
    for family in FAMILIES:
        expected_dir = os.path.join(expected_root, family)
        actual_dir = os.path.join(actual_root, family)
        expected = {n for n in os.listdir(expected_dir) if n.endswith(".xml")}
        actual = ({n for n in os.listdir(actual_dir) if n.endswith(".xml")}
                  if os.path.isdir(actual_dir) else set())
        found += ["%s: missing %s" % (family, n) for n in sorted(expected - actual)]
        found += ["%s: not generated %s" % (family, n) for n in sorted(actual - expected)]
        for name in sorted(expected & actual):
            with open(os.path.join(expected_dir, name), "rb") as a, \
                    open(os.path.join(actual_dir, name), "rb") as b:
                if a.read() != b.read():
                    found.append("%s: differs %s" % (family, name))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the committed files with a fresh generation")
    parser.add_argument("--content", default=CONTENT, help="the content folder (default: %(default)s)")
    args = parser.parse_args()

    families = build()
    if not args.check:
        write(args.content, families)
        print("wrote %s" % ", ".join("%d %s" % (len(f), n) for n, f in families.items()))
        return 0

    with tempfile.TemporaryDirectory() as scratch:
        write(scratch, families)
        found = differences(scratch, args.content)
    for line in found:
        print(line)
    if found:
        print("The committed content is not what %s writes; run it without --check."
              % os.path.relpath(__file__), file=sys.stderr)
        return 1
    print("committed content matches the generator")
    return 0


if __name__ == "__main__":
    sys.exit(main())
