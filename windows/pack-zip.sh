#!/usr/bin/env bash
# Packs a folder into a zip that is the same, byte for byte, whenever the
# folder's contents are: every entry dated SOURCE_DATE_EPOCH (else the time of
# the last commit), with plain permissions, no owner or extra time fields,
# and in sorted order.
# Usage: pack-zip.sh FOLDER ZIP
set -euo pipefail
folder=$1
zip=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")

epoch=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null || echo 1672531200)}
find "$folder" -type d -exec chmod 755 {} +
find "$folder" -type f -exec chmod 644 {} +
find "$folder" -name '*.exe' -exec chmod 755 {} +
find "$folder" -exec touch -h -d "@$epoch" {} +

rm -f "$zip"
cd "$folder"
find . -type f -printf '%P\n' | LC_ALL=C sort | TZ=UTC zip -X -D -q -9 "$zip" -@
