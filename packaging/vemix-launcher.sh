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

# A relative XDG_DATA_HOME is to be ignored, as the XDG base directory rules say.
data_home=${XDG_DATA_HOME:-}
case $data_home in
  /*) ;;
  *) data_home="$HOME/.local/share" ;;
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

count=$#
while [ "$count" -gt 0 ]; do
  arg=$1
  shift
  case $arg in
    -*|/*) ;;
    *) arg="$PWD/$arg" ;;
  esac
  set -- "$@" "$arg"
  count=$((count - 1))
done

cd -- "$user_dir"
exec "$program" "$@"
