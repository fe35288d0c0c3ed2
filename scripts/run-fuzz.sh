#!/usr/bin/env bash
# Runs each fuzz target of a fuzz build for a while: run-fuzz.sh <build folder> <seconds> [target...].
# Each target starts from a corpus of its inputs (<build>/fuzz/<name>.inputs) kept in
# <build>/corpus/<name>; what it finds is written to <build>/findings/<name>/. Every target runs,
# and the exit status is 1 when any of them found something.
set -uo pipefail
build=$1
seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for inputs in "$build"/fuzz/*.inputs; do
    targets+=("$(basename "$inputs" .inputs)")
  done
fi

export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/fuzz/support/lsan.supp}
status=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  while IFS= read -r input; do
    [ -z "$input" ] && continue
    if [ -d "$input" ]; then
      find "$input" -type f -exec cp -t "$corpus" {} +
    elif [ -f "$input" ]; then
      cp "$input" "$corpus"
    fi
  done < "$build/fuzz/$target.inputs"
  dictionary=()
  source_folder=$(dirname "$0")/../tests/fuzz/$target
  [ -f "$source_folder/$target.dict" ] && dictionary=(-dict="$source_folder/$target.dict")
  echo "== $target: $seconds s"
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/fuzz/fuzz_$target" "${dictionary[@]}" \
    -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" || status=1
done
exit $status
