"""Writes what the tests expect of the game (expected.json) as a C++ header for the GoogleTest suites.

Usage: expected_header.py EXPECTED_JSON HEADER
"""

import json
import sys


def main(source, header):
    with open(source) as f:
        expected = json.load(f)
    colours = ", ".join("{%d, %d, %d}" % tuple(colour) for colour in expected["palette"])
    # A JSON string, escapes and all, is a C++ string literal as well.
    notice = json.dumps("".join(line + "\n" for line in expected["settingsNotice"]))
    with open(header, "w") as f:
        f.write(
            "// Made by tests/support/expected_header.py from tests/support/expected.json; do not edit.\n"
            "#pragma once\n\n"
            "#include <SFML/Graphics/Color.hpp>\n\n"
            "#include <string>\n\n"
            "// The ten tints of the orthotics, by the number of catches modulo ten.\n"
            f"inline const sf::Color expectedPalette[] = {{{colours}}};\n\n"
            "// The three fixed lines that end every settings file.\n"
            f"inline const std::string fixedSettingsLines = {notice};\n"
        )


if __name__ == "__main__":
    main(*sys.argv[1:])
