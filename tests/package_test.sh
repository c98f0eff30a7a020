#!/usr/bin/env bash
# Builds the Debian package and has lintian check it, checks that it depends
# on the SFML the build used and takes its font from fonts-quicksand where that
# holds the same file, unpacks it into a scratch root as dpkg would install it,
# validates its desktop entry, AppStream metadata, manual page and copyright
# file, and plays the installed game through its launcher from another folder,
# as a player with a home of their own: window up, record kept in the player's
# folder, ESC quits. Then installs the build tree with CMake alone, whose
# launcher must reach its game too.
# Usage: package_test.sh CPACK CMAKE BUILD-DIRECTORY BUILD-CONFIGURATION SFML-VERSION
# (SFML-VERSION the SFML the build used, as CMake found it: 2.5.1, 3.1.0, ...)
set -euo pipefail

cpack=$1
cmake=$2
build_dir=$3
build_config=$4
sfml_version=$5
game_font=$(dirname "$0")/../resources/font/KWELFootFont.ttf

fail() {
    echo "FAIL: $*"
    exit 1
}

work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT

# --- the package -------------------------------------------------------------------------------
"$cpack" --config "$build_dir/CPackConfig.cmake" -C "$build_config" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb=$(echo "$work"/out/*.deb)
[ -f "$deb" ] || fail "no .deb was made"
depends=$(dpkg-deb -f "$deb" Depends)
# The packages it depends on, by name alone.
depended=$(tr ',|' '\n' <<<"$depends" | awk '{ print $1 }')
depends_on() {
    grep -qx "$1" <<<"$depended"
}
# Debian names SFML's libraries after their major and minor version: libsfml-graphics2.6, libsfml-graphics3.1.
[[ $sfml_version =~ ^[0-9]+\.[0-9]+ ]] || fail "no SFML version in '$sfml_version'"
sfml_series=${BASH_REMATCH[0]}
for component in graphics window system audio; do
    depends_on "libsfml-$component$sfml_series" ||
        fail "Depends lacks libsfml-$component$sfml_series, of SFML $sfml_version: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"

# Debian's own checker: informational tags pass, errors and warnings fail.
# Every override it is told to take says why, in a comment line above it.
command -v lintian >/dev/null || fail "lintian is missing (scripts/setup.sh test installs it)"
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian: errors or warnings"; }

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr

overrides=$usr/share/lintian/overrides/kwel-pebblor
if [ -f "$overrides" ]; then
    unexplained=$(awk '!/^#/ && previous !~ /^#/ { print } { previous = $0 }' "$overrides")
    [ -z "$unexplained" ] || fail "lintian overrides without a reason above them: $unexplained"
fi

# --- the font ----------------------------------------------------------------------------------
# Where fonts-quicksand here holds the game's font, the package links to that
# file and depends on fonts-quicksand; elsewhere it carries the game's own
# copy, and tells lintian why.
font=$usr/share/games/kwel-pebblor/font/KWELFootFont.ttf
shared_font=$(dpkg-query -L fonts-quicksand 2>/dev/null | grep '/Quicksand-Regular\.ttf$' || true)
if [ -n "$shared_font" ] && cmp -s "$shared_font" "$game_font"; then
    [ -L "$font" ] || fail "the package carries a copy of the font that fonts-quicksand's $shared_font holds"
    target=$(readlink "$font")
    [ "$(realpath -ms "/usr/share/games/kwel-pebblor/font/$target")" = "$shared_font" ] ||
        fail "the font links to $target, not to $shared_font"
    depends_on fonts-quicksand || fail "the font links to fonts-quicksand's, but Depends lacks it: $depends"
    # As dpkg installs the package it depends on beside it.
    mkdir -p "$root$(dirname "$shared_font")"
    cp "$shared_font" "$root$shared_font"
else
    if [ -L "$font" ] || ! cmp -s "$font" "$game_font"; then
        fail "the package carries no copy of the game's font"
    fi
    grep -q '^kwel-pebblor: font-in-non-font-package ' "$overrides" ||
        fail "the package carries the font without telling lintian why"
    ! depends_on fonts-quicksand || fail "the package carries its own font, but depends on fonts-quicksand"
fi

# --- desktop entry, icons and metadata ---------------------------------------------------------
desktop=$(echo "$usr"/share/applications/*.desktop)
metainfo=$(echo "$usr"/share/metainfo/*.metainfo.xml)
# Warnings and hints count as failures too.
complaints=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$complaints" ] || fail "desktop-file-validate: $complaints"
# The metadata names its developer with <developer_name>, which AppStream 0.16
# (Debian 12) and 1.0 (Debian 13 on) both read; 1.0's <developer> is unknown to
# 0.16, so 1.0's two notes that the old element is deprecated are let pass.
strictness=(--strict)
if dpkg --compare-versions "$(appstreamcli --version | awk '{ print $NF }')" ge 1.0; then
    strictness+=('--override=developer-name-tag-deprecated=pedantic,developer-info-missing=pedantic')
fi
appstreamcli validate --no-net "${strictness[@]}" "$metainfo" || fail "appstreamcli rejects $(basename "$metainfo")"
icon=$(sed -n 's/^Icon=//p' "$desktop")
file "$usr/share/icons/hicolor/128x128/apps/$icon.png" | grep -q 'PNG image data, 128 x 128' ||
    fail "no 128 x 128 PNG icon named $icon"
[ -s "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no SVG icon named $icon"
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"${version%-*}\"" "$metainfo" ||
    fail "the metadata has no release entry for version ${version%-*}"

# --- the manual page and the copyright file ----------------------------------------------------
# Every warning of groff's counts (--warnings=w, as groff -ww).
command -v man >/dev/null || fail "man is missing (scripts/setup.sh test installs man-db)"
page=$usr/share/man/man6/kwel-pebblor.6.gz
[ -f "$page" ] || fail "no manual page $page"
MANWIDTH=80 man --warnings=w -l "$page" >"$work/page.txt" 2>"$work/man.log" || { cat "$work/man.log"; fail "man cannot render the page"; }
[ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "man warns about the page"; }
for section in NAME SYNOPSIS DESCRIPTION KEYS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
    grep -qx "$section" "$work/page.txt" || fail "the manual page has no $section section"
done
tail -n 1 "$work/page.txt" | grep -q "KWEL Pebblor ${version%-*} " || fail "the manual page is not of version ${version%-*}"
lexgrog "$page" | grep -q '"kwel-pebblor - ' || fail "the manual page's NAME gives no whatis entry"

# Every licence has files under it and its own paragraph with its text.
copyright=$usr/share/doc/kwel-pebblor/copyright
for licence in Expat CC-BY-4.0 OFL-1.1; do
    [ "$(grep -cx "License: $licence" "$copyright")" -eq 2 ] ||
        fail "the copyright file does not name $licence for some files and give its text once"
    grep -A 1 -x "License: $licence" "$copyright" | grep -q '^ [A-Za-z]' ||
        fail "the copyright file gives no text for $licence"
done

# --- playing the installed game from elsewhere -------------------------------------------------
launcher=$usr/games/kwel-pebblor
data=$(cd "$usr/share/games/kwel-pebblor" && pwd -P)
python3 "$(dirname "$0")/e2e/binary_test.py" "$launcher" installed_launcher || fail "the installed game did not play"

# --- the launcher's folder, without a display: the game gives up at once -----------------------
export HOME=$work/home XDG_DATA_HOME=$work/home/data
folder=$XDG_DATA_HOME/kwel-pebblor
mkdir -p "$HOME" "$work/elsewhere"
cd "$work/elsewhere"
env -u DISPLAY "$launcher" 2>/dev/null || true
[ "$(readlink "$folder/resources")" = "$data" ] || fail "the launcher linked no resources into $folder"

# A link left dangling (say by an older installation) is pointed at the data again.
ln -sfn "$work/gone" "$folder/resources"
env -u DISPLAY "$launcher" 2>/dev/null || true
[ "$(readlink "$folder/resources")" = "$data" ] || fail "a dangling resources link was not refreshed"

# Without XDG_DATA_HOME the folder is under ~/.local/share; started through a link to the launcher.
ln -s "$launcher" "$work/kwel-pebblor"
env -u DISPLAY XDG_DATA_HOME= "$work/kwel-pebblor" 2>/dev/null || true
[ "$(readlink "$HOME/.local/share/kwel-pebblor/resources")" = "$data" ] ||
    fail "no resources link under ~/.local/share/kwel-pebblor"

# A real folder the player put there is kept, and the launcher says so.
rm "$folder/resources"
mkdir "$folder/resources"
env -u DISPLAY "$launcher" 2>"$work/stderr" || true
if [ -L "$folder/resources" ] || [ ! -d "$folder/resources" ]; then
    fail "the player's own resources folder was replaced"
fi
grep -q "your own $folder/resources" "$work/stderr" || fail "the launcher did not say it kept the player's folder"

# --- installed with CMake alone, under a prefix of its own -------------------------------------
# Its own layout, none of the package's files, and a launcher that reaches the
# game: only the game itself says that it found no display.
plain=$work/plain
"$cmake" --install "$build_dir" --config "$build_config" --prefix "$plain" >/dev/null
for path in bin/kwel-pebblor libexec/kwel-pebblor/kwel-pebblor share/kwel-pebblor/font/KWELFootFont.ttf \
    share/man/man6/kwel-pebblor.6.gz; do
    [ -e "$plain/$path" ] || fail "cmake --install made no $path"
done
for path in games share/games share/doc/kwel-pebblor share/lintian; do
    [ ! -e "$plain/$path" ] || fail "cmake --install made the package's $path"
done
env -u DISPLAY XDG_DATA_HOME="$work/plain-home" "$plain/bin/kwel-pebblor" 2>"$work/stderr" || true
grep -q "no display is reachable" "$work/stderr" || { cat "$work/stderr"; fail "the launcher under $plain did not start its game"; }
[ "$(readlink "$work/plain-home/kwel-pebblor/resources")" = "$plain/share/kwel-pebblor" ] ||
    fail "the launcher under $plain links resources elsewhere"

echo "package $(basename "$deb"): lintian clean, installed game played from elsewhere, record kept in $folder"
