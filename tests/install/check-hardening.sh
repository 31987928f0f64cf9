#!/usr/bin/env bash
# Runs Debian's hardening-check on the shipped binaries and fails on every property it can judge
# that is missing. A property it cannot judge ("unknown": no function or stack frame it applies to)
# passes.
#   check-hardening.sh BINARY...
set -euo pipefail
[[ $# -gt 0 ]] || { echo "usage: check-hardening.sh BINARY..." >&2; exit 2; }
command -v hardening-check >/dev/null || { echo "FAIL: hardening-check (devscripts) is not installed" >&2; exit 1; }

status=0
for binary in "$@"; do
  report=$(hardening-check "$binary" 2>&1) || true
  echo "$report"
  # Every property line reads " Name: yes|no|unknown, reason"; a file it could not read has none.
  judged=$(grep -cE '^ [^:]+: (yes|no|unknown)' <<<"$report" || true)
  if [[ $judged -eq 0 ]]; then
    echo "FAIL: hardening-check judged nothing in $binary" >&2
    status=1
  fi
  # "no, regular shared library (ignored)": a library is not meant to be a position-independent
  # executable.
  if grep -E '^ [^:]+: no' <<<"$report" | grep -v '(ignored)$' >&2; then
    echo "FAIL: $binary lacks the hardening above" >&2
    status=1
  fi
  # The control-flow note is claimed at link time; the code behind it must really be compiled for
  # it: main starts at an end-branch instruction.
  if readelf -l "$binary" | grep -q INTERP &&
    ! objdump -d --no-show-raw-insn --disassemble=main "$binary" | grep -A1 '<main>:$' | grep -q endbr64; then
    echo "FAIL: main of $binary does not start with endbr64: not compiled with -fcf-protection" >&2
    status=1
  fi
done
exit $status
