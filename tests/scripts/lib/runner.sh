# The start shared by the script tests of vemix-run on the real ROMs.
# Source it with the script's arguments (build directory, source
# directory): it sets runner, roms and programs, ends the script as skipped
# (77) without both ROM images (failed under CI=true), makes the scratch
# directory work (removed at exit), and defines fail, which marks status.
build_dir=$1
source_dir=$2
runner="$build_dir/vemix-run"
roms="${VEMIX_ROM_DIR:-$source_dir/../shared/roms}"
programs="$source_dir/../shared/programs"

[ -x "$runner" ] || { echo "vemix-run not built"; exit 1; }
if [ ! -f "$roms/zx81.rom" ] || [ ! -f "$roms/zx80.rom" ]; then
  if [ "${CI:-}" = "true" ]; then echo "ROM images missing in $roms (CI=true)"; exit 1; fi
  echo "skipped: ROM images not found in $roms"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }
