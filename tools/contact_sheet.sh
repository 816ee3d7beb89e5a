#!/usr/bin/env bash
# Lays every photograph that the tests took onto contact sheets, each
# picture under its file name, so that a reader sees the windows at a
# glance: <screens>/contact-sheet.png, or contact-sheet-1.png and on when
# they fill more than one. Pictures keep their own size (a large one is
# shrunk to fit its cell).
# Usage: tools/contact_sheet.sh <screens folder>
set -euo pipefail
screens=${1:?usage: tools/contact_sheet.sh <screens folder>}

pictures=()
while IFS= read -r -d '' picture; do
    pictures+=("$picture")
done < <(find "$screens" -maxdepth 1 -name '*.png' ! -name 'contact-sheet*.png' -print0 | sort -z)
if [ ${#pictures[@]} -eq 0 ]; then
    echo "contact sheet: no photographs in $screens"
    exit 0
fi

# Sixty pictures to a sheet: one sheet of every picture outgrows the
# picture size ImageMagick allows.
per_sheet=60
columns=6
[ ${#pictures[@]} -lt $columns ] && columns=${#pictures[@]}
rm -f "$screens"/contact-sheet*.png
count=${#pictures[@]}
sheets=$(( (count + per_sheet - 1) / per_sheet ))
for (( n = 0; n < sheets; n++ )); do
    part=("${pictures[@]:$(( n * per_sheet )):$per_sheet}")
    sheet="$screens/contact-sheet.png"
    [ "$sheets" -gt 1 ] && sheet="$screens/contact-sheet-$(( n + 1 )).png"
    # The label is a setting of the pictures read after it.
    montage -label '%t' "${part[@]}" \
        -font DejaVu-Sans -pointsize 11 -fill '#e8e8e8' -background '#2b2f36' \
        -geometry '320x320>+10+10' -tile "${columns}x" \
        -title "ZJ suite: ${count} windows ($(( n + 1 ))/$sheets)" \
        "$sheet"
    echo "contact sheet: $sheet (${#part[@]} photographs)"
done
