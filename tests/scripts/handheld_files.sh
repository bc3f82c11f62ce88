#!/usr/bin/env bash
# The handheld release's menu files by the menus' rules: the gmenu2x link
# and the OPK's desktop entries that tools/release-handheld.sh writes pass
# tools/handheld-check.py, on their own and against a card and an image
# laid out as the release lays them out; and each kind of mistake planted
# in a copy makes the check fail with its message.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
check="$source_dir/tools/handheld-check.py"
command -v python3 >/dev/null || { echo "python3 is not installed"; [ "${CI:-}" = "true" ] && exit 1; exit 77; }
for size in 32 64; do
  [ -f "$build_dir/data/vemix-$size.png" ] || { echo "icon $build_dir/data/vemix-$size.png was not generated"; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

texts=$scratch/texts
bash "$source_dir/tools/release-handheld.sh" --texts "$texts" || { echo "FAIL: the texts were not written"; exit 1; }
link=$texts/vemix
desktops=("$texts"/default.*.desktop)
[ ${#desktops[@]} = 2 ] || fail "not two desktop entries: ${desktops[*]}"

# A card and an image holding what the files name, as the release has them.
card=$scratch/card
app=$card/local/apps/vemix
mkdir -p "$app/programs" "$app/data"
printf '#!/bin/sh\n' >"$app/vemix.dge"
chmod 755 "$app/vemix.dge"
cp "$build_dir/data/vemix-32.png" "$app/vemix.png"
cp "$texts/vemix.man.txt" "$app/"
image=$scratch/image
mkdir -p "$image"
cp "$app/vemix.dge" "$image/vemix"
cp "$app/vemix.png" "$app/vemix.man.txt" "$image/"

python3 "$check" link "$link" --card "$card" || fail "the link as written does not pass"
for desktop in "${desktops[@]}"; do
  python3 "$check" desktop "$desktop" --image "$image" || fail "$(basename "$desktop") as written does not pass"
done

# Each row: the link or the a320 entry, a sed program that plants a mistake
# in a copy, the text the check's failure must show, and whether the check
# looks at the card or the image as well.
planted_cases=$(cat <<'EOF'
link#s/^title=/Title=/#unknown key 'Title': gmenu2x stops reading the link here#
link#1i icons=/usr/local/apps/vemix/vemix.png#no 'exec'#
link#/^params=/d#no 'params'#
link#s/\[selFullPath\]/[selFile]/#params does not pass the chosen file#
link#s/^clock=.*/clock=fast/#clock 'fast' is no whole number#
link#s/^clock=.*/clock=150/#clock '150' is no whole number of MHz from 200#
link#s/^selectorfilter=.*/selectorfilter=p,81/#selectorfilter 'p,81' is not a list of extensions#
link#s|^exec=.*|exec=vemix.dge|#exec 'vemix.dge' is not a path on the card#
link#s|^manual=.*|manual=/usr/local/apps/vemix/vemix.txt|#is not a .man.txt file#
link#s/^title=vemix/title vemix/#is no key=value line: gmenu2x stops reading the link here#
link#2s/$/\r/#carriage return#
link#s|/programs$|/games|#selectordir '/usr/local/apps/vemix/games' is no folder of the card#card
link#s|/vemix.dge$|/vemix|#exec '/usr/local/apps/vemix/vemix' is no file of the card#card
desktop#/^Categories=/d#no 'Categories'#
desktop#s/^Icon=vemix/Icon=vemix.png/#Icon 'vemix.png' is not an image name without its extension#
desktop#s|^Exec=vemix|Exec=/mnt/vemix/vemix|#does not name a program of the image by a relative path#
desktop#s/ %f$//#does not pass the file as %f#
desktop#s/^Type=.*/Type=Link/#Type is 'Link', not 'Application'#
desktop#1d#the first line is not '[Desktop Entry]'#
desktop#s/^Categories=/Catgories=/#unknown key 'Catgories'#
desktop#s/^MimeType=.*/MimeType=zx81/#MimeType 'zx81' is not a list#
desktop#3s/$/\r/#carriage return#
desktop#s/^Exec=vemix /Exec=vemix.dge /#Exec names 'vemix.dge', which is no program of the image#image
desktop#s/^X-OD-Manual=.*/X-OD-Manual=manual.txt/#X-OD-Manual names 'manual.txt'#image
EOF
)
mkdir -p "$scratch/planted"
while IFS='#' read -r kind program text against; do
  file=$link name=vemix
  [ "$kind" = desktop ] && { file=$texts/default.a320.desktop; name=default.a320.desktop; }
  sed -e "$program" "$file" >"$scratch/planted/$name"
  options=()
  [ "$against" = card ] && options=(--card "$card")
  [ "$against" = image ] && options=(--image "$image")
  if out=$(python3 "$check" "$kind" "$scratch/planted/$name" "${options[@]}" 2>&1); then
    fail "$kind with '$program' passes"
  elif ! grep -qF -- "$text" <<<"$out"; then
    fail "$kind with '$program' fails without '$text': $out"
  fi
done <<<"$planted_cases"

# The entry's name must name a platform, and the icon must be 32 x 32.
cp "$texts/default.a320.desktop" "$scratch/default.a330.desktop"
python3 "$check" desktop "$scratch/default.a330.desktop" >/dev/null && fail "default.a330.desktop passes"
cp "$build_dir/data/vemix-64.png" "$image/vemix.png"
out=$(python3 "$check" desktop "$texts/default.gcw0.desktop" --image "$image") &&
  fail "a 64 x 64 icon passes"
grep -qF "is 64x64, not 32x32" <<<"$out" || fail "a 64 x 64 icon fails without saying so: $out"

[ $status = 0 ] && echo "handheld menu files: the link and both desktop entries pass, every planted mistake fails"
exit $status
