#!/bin/sh
# The installed vemix command. The program reads data/ and writes local/
# below its working directory, so it runs in a per-user directory, which
# makes it work from any folder. A program file named on the command line
# is made absolute first, since the working directory changes.
set -eu

self=$(readlink -f -- "$0")
prefix=$(CDPATH='' cd -- "$(dirname -- "$self")/.." && pwd)
program="$prefix/libexec/vemix/vemix"
images="$prefix/share/vemix/data"

# A relative XDG_DATA_HOME is to be ignored, as the XDG base directory rules
# say; a relative HOME would put the user's files below whatever folder the
# command was started in, so it is refused.
data_home=${XDG_DATA_HOME:-}
case $data_home in
  /*) ;;
  *)
    case ${HOME:-} in
      /*) data_home="$HOME/.local/share" ;;
      *) echo "vemix: HOME is not an absolute path: '${HOME:-}'" >&2; exit 1 ;;
    esac
    ;;
esac
user_dir="$data_home/vemix"
mkdir -p -- "$user_dir/data" "$user_dir/local"

# The generated images are linked, so an upgrade brings new ones; a file
# the user put there in their place is left alone.
for image in "$images"/*.bmp; do
  [ -e "$image" ] || continue
  target="$user_dir/data/$(basename -- "$image")"
  if [ ! -e "$target" ] || [ -L "$target" ]; then
    ln -sfn -- "$image" "$target"
  fi
done

# Program files are looked for and saved in the folder the command was
# started in, or in the folder of a program file named on the command line;
# the program learns it from VEMIX_PROGRAM_DIR. Without an option of its
# own for the screen, the desktop command opens a 640 x 480 window rather
# than a small full screen.
program_dir=$PWD
screen_chosen=""
count=$#
while [ "$count" -gt 0 ]; do
  arg=$1
  shift
  case $arg in
    /*) ;;
    -*) if [ -e "$arg" ]; then arg="$PWD/$arg"; fi ;;
    *) arg="$PWD/$arg" ;;
  esac
  case $arg in
    -f|-w|-*x*) screen_chosen=1 ;;
    *) if [ -f "$arg" ]; then program_dir=$(dirname -- "$arg"); fi ;;
  esac
  set -- "$@" "$arg"
  count=$((count - 1))
done
[ -n "$screen_chosen" ] || set -- -w -640x480 "$@"

cd -- "$user_dir"
VEMIX_PROGRAM_DIR=$program_dir exec "$program" "$@"
