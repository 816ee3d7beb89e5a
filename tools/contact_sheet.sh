#!/usr/bin/env bash
# Lays every photograph that the tests took onto one contact sheet, each
# picture under its file name, so that a reader sees all the windows at
# once: <screens>/contact-sheet.png. Pictures keep their own size (a large
# one is shrunk to fit its cell).
# Usage: tools/contact_sheet.sh <screens folder>
set -euo pipefail
screens=${1:?usage: tools/contact_sheet.sh <screens folder>}
sheet="$screens/contact-sheet.png"

pictures=()
while IFS= read -r -d '' picture; do
    pictures+=("$picture")
done < <(find "$screens" -maxdepth 1 -name '*.png' ! -name contact-sheet.png -print0 | sort -z)
if [ ${#pictures[@]} -eq 0 ]; then
    echo "contact sheet: no photographs in $screens"
    exit 0
fi

columns=6
[ ${#pictures[@]} -lt $columns ] && columns=${#pictures[@]}
# The label is a setting of the pictures read after it.
montage -label '%t' "${pictures[@]}" \
    -font DejaVu-Sans -pointsize 11 -fill '#e8e8e8' -background '#2b2f36' \
    -geometry '320x320>+10+10' -tile "${columns}x" \
    -title "ZJ suite: ${#pictures[@]} windows" \
    "$sheet"
echo "contact sheet: $sheet (${#pictures[@]} photographs)"
