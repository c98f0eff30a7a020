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
    help_text = json.dumps("\n".join(expected["helpLines"]))
    missing_files = json.dumps("\n".join(expected["missingFilesLines"]))
    missing_font = json.dumps("\n".join(expected["missingFilesLines"] + [expected["missingFontLine"]]))
    paused, play_on = (json.dumps(line) for line in expected["pauseLines"])
    cue_sounds = ", ".join("{%s, %s}" % (json.dumps(cue), json.dumps(file))
                           for cue, file in expected["cueSounds"].items())
    with open(header, "w") as f:
        f.write(
            "// Made by tests/support/expected_header.py from tests/support/expected.json; do not edit.\n"
            "#pragma once\n\n"
            "#include <SFML/Graphics/Color.hpp>\n\n"
            "#include <map>\n"
            "#include <string>\n\n"
            "// The ten tints of the orthotics, by the number of catches modulo ten.\n"
            f"inline const sf::Color expectedPalette[] = {{{colours}}};\n\n"
            "// The three fixed lines that end every settings file.\n"
            f"inline const std::string fixedSettingsLines = {notice};\n\n"
            "// The help on the start screen, the missing-files notice, the missing-font box's text and the two lines\n"
            "// of the pause notice.\n"
            f"inline const std::string expectedHelpText = {help_text};\n"
            f"inline const std::string expectedMissingFilesText = {missing_files};\n"
            f"inline const std::string expectedMissingFontText = {missing_font};\n"
            f"inline const std::string expectedPausedLine = {paused};\n"
            f"inline const std::string expectedPlayOnLine = {play_on};\n\n"
            "// The sound each cue plays, by the cue's name, as a file in the resources folder.\n"
            f"inline const std::map<std::string, std::string> expectedCueSounds = {{{cue_sounds}}};\n"
        )


if __name__ == "__main__":
    main(*sys.argv[1:])
