#!/usr/bin/env bash
# The run and test commands on a fresh machine: tools/deps.sh installs for
# the run command only the compiler, CMake and SDL, and for the test command
# those and the rest; a build configured as the run command configures it
# (tests off) needs neither GoogleTest, libpng nor Google Benchmark. A fresh
# machine is stood in for by a dpkg that knows no package and an apt-get
# that records what it was asked to install.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
deps="$source_dir/tools/deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

run_set="cmake g++ make pkg-config libsdl1.2-dev"
[ "$(bash "$deps" run --list | tr '\n' ' ')" = "$run_set " ] \
  || fail "run set: $(bash "$deps" run --list | tr '\n' ' ')"
test_set=$(bash "$deps" test --list | tr '\n' ' ')
for p in $run_set libpng-dev googletest libgtest-dev libbenchmark-dev clang xvfb pasmo; do
  case " $test_set" in *" $p "*) ;; *) fail "test set lacks $p: $test_set" ;; esac
done
[ "$(bash "$deps" --list | tr '\n' ' ')" = "$test_set" ] || fail "no set name is not the test set"

mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg"
printf '#!/bin/sh\necho "$*" >>"%s/apt.log"\n' "$work" >"$work/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
fresh() { PATH="$work/bin:$PATH" bash "$deps" "$@"; }

for set_name in run test; do
  rm -f "$work/apt.log"
  fresh "$set_name" >/dev/null || fail "$set_name: deps.sh failed"
  want=$(bash "$deps" "$set_name" --list | tr '\n' ' ')
  [ "$(sed -n 2p "$work/apt.log")" = "install -y -qq ${want% }" ] \
    || fail "$set_name installs: $(cat "$work/apt.log")"
done
rm -f "$work/apt.log"
[ "$(fresh run --dry-run)" = "Would install: $run_set" ] || fail "dry run: $(fresh run --dry-run)"
[ ! -e "$work/apt.log" ] || fail "a dry run called apt-get"

# Configured as the run command does, without the test packages' CMake
# modules: the configuration succeeds and has the program but no tests.
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
if cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DVEMIX_TESTS=OFF \
     ${cxx:+-DCMAKE_CXX_COMPILER="$cxx"} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
     -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/cmake.log" 2>&1; then
  targets=$(cmake --build "$work/build" --target help 2>/dev/null)
  printf '%s\n' "$targets" | grep -q '\.\.\. vemix$' || fail "no vemix target with tests off"
  printf '%s\n' "$targets" | grep -q 'vemix_tests\|vemix_bench' && fail "tests or benchmarks configured with tests off"
else
  fail "configuring with VEMIX_TESTS=OFF needs a test package: $(tail -5 "$work/cmake.log")"
fi
# tools/run.sh starts the program of the build folder VEMIX_RUN_BUILD_DIR
# names, relative to the source folder or absolute; the default arguments
# open a window. Its installer and CMake are stood in for here.
mkdir -p "$work/src/tools" "$work/stub"
cp "$source_dir/tools/run.sh" "$work/src/tools/"
printf '#!/bin/sh\nexit 0\n' >"$work/src/tools/deps.sh"
cat >"$work/stub/cmake" <<'STUB'
#!/bin/sh
# As CMake's build step: the program appears in the build folder.
[ "$1" = --build ] || exit 0
mkdir -p "$2/data"
printf '#!/bin/sh\necho "ran $*"\n' >"$2/vemix"
chmod +x "$2/vemix"
STUB
chmod +x "$work/stub/cmake"
for dir in "" build-mine "$work/absolute build"; do
  out=$(cd / && VEMIX_RUN_BUILD_DIR="$dir" PATH="$work/stub:$PATH" bash "$work/src/tools/run.sh" 2>&1)
  [ "$out" = "ran -w -640x480" ] || fail "run.sh with VEMIX_RUN_BUILD_DIR='$dir': $out"
done

[ "$status" = 0 ] && echo "run set: $run_set; test set: $(echo "$test_set" | wc -w) packages"
exit $status
