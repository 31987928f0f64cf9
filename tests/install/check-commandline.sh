#!/usr/bin/env bash
# The programs' command line, as a user at a terminal meets it: --help and --version answer on
# standard output and end; without a display, or with an unknown option, the program says so in one
# line on standard error and ends with its own code, not Qt's abort.
#   check-commandline.sh BRIVANE CORTELLE
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run NAME ENV... -- PROGRAM ARGS...: no display and no platform unless ENV gives one.
run() {
  local name=$1
  shift
  local envs=()
  while [[ $1 != -- ]]; do
    envs+=("$1")
    shift
  done
  shift
  status=0
  env -i PATH=/usr/bin:/bin HOME="$scratch" XDG_RUNTIME_DIR="$scratch" LANG=C.UTF-8 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "${envs[@]}" \
    timeout 30 "$@" >"$scratch/$name.out" 2>"$scratch/$name.err" || status=$?
  out=$(cat "$scratch/$name.out")
  err=$(cat "$scratch/$name.err")
}

for program in "$@"; do
  name=$(basename "$program")

  for option in --help -h; do
    run help -- "$program" "$option"
    [[ $status -eq 0 ]] || fail "$name $option ended with $status: $err"
    [[ $out == *"Usage: $program [options]"* && $out == *"--version"* && $out == *"--help"* ]] ||
      fail "$name $option printed: $out"
    [[ $out != *"-platform"* ]] || fail "$name $option lists Qt's own options: $out"
  done

  for option in --version -v; do
    run version -- "$program" "$option"
    [[ $status -eq 0 && $out == "$name 3.1" ]] || fail "$name $option: status $status, printed '$out' '$err'"
  done

  # Without a display: no DISPLAY at all, an empty one, X11 asked for by name, and a display no
  # X server answers at.
  for case in "nothing" "DISPLAY=" "QT_QPA_PLATFORM=xcb DISPLAY=" "WAYLAND_DISPLAY= QT_QPA_PLATFORM=wayland" \
    "DISPLAY=:7919"; do
    read -r -a envs <<<"${case/nothing/}"
    run nodisplay "${envs[@]}" -- "$program"
    [[ $status -eq 1 ]] || fail "$name without a display ($case) ended with $status: $err"
    [[ $(wc -l <"$scratch/nodisplay.err") -eq 1 && $err == "$name: no display"* ]] ||
      fail "$name without a display ($case) said: $err"
    [[ -z $out ]] || fail "$name without a display ($case) printed: $out"
  done

  # Qt's own options still reach Qt: a platform named on the command line needs no display, and
  # --version is answered whatever follows it.
  run platform-version -- "$program" -platform offscreen --version
  [[ $status -eq 0 && $out == "$name 3.1" ]] || fail "$name -platform offscreen --version: $status '$out' '$err'"

  run unknown -- "$program" --no-such-option
  [[ $status -eq 2 && $(wc -l <"$scratch/unknown.err") -eq 1 && $err == *"'no-such-option'"* ]] ||
    fail "$name --no-such-option ended with $status: $err"
done

[[ $failures -eq 0 ]] || exit 1
echo "--help, --version, no display and unknown options answered by: $*"
