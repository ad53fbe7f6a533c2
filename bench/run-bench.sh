#!/usr/bin/env bash
# Interpreter workloads in kestrawn-console and in UCBLogo, side by side.
#
#   bench/run-bench.sh [KESTRAWN-CONSOLE] [REPEATS]
#
# Each workload in bench/workloads/ is a Logo session that leaves its answer
# in the variable result. Kestrawn reads it on standard input and prints the
# answer; UCBLogo opens a window, so it runs under one virtual X server
# (xvfb-run) and writes its answer to a file. Both answers must agree. The
# times are wall-clock seconds, the best of REPEATS runs (3 by default),
# less the start-up time measured with the empty workload; the ratio is
# UCBLogo's time over Kestrawn's. The peak resident memory of each side's
# run (in kilobytes, start-up included) shows, for one, that a chain of a
# million tail calls runs in constant space.
set -u
here=$(cd "$(dirname "$0")" && pwd)
console=${1:-}
repeats=${2:-3}
if [ -z "$console" ]; then
  for c in "$here/../build/app/kestrawn-console" "$here/../build-release/app/kestrawn-console"; do
    [ -x "$c" ] && console=$c && break
  done
fi
if [ -z "$console" ] || [ ! -x "$console" ]; then
  echo "usage: $0 KESTRAWN-CONSOLE [REPEATS]" >&2
  exit 2
fi
command -v ucblogo >/dev/null || { echo "ucblogo is not installed" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every workload file, the empty one first. A workload that UCBLogo cannot
# run as written (it has one turtle and no tell) brings NAME.ucb.lgo, the
# same work in UCBLogo's terms, which the UCBLogo side runs instead.
workloads="empty $(cd "$here/workloads" && ls *.lgo | grep -v '\.ucb\.lgo$' | sed 's/\.lgo$//' | grep -vx empty | tr '\n' ' ')"

# One run of Kestrawn: "seconds peak-kilobytes answer".
run_kestrawn() {
  local w=$1
  { cat "$here/workloads/$w.lgo"; echo 'print :result'; } > "$work/$w.k.lgo"
  /usr/bin/time -f '%e %M' -o "$work/time" "$console" -I"$work/none.ini" < "$work/$w.k.lgo" > "$work/out" 2>/dev/null
  echo "$(cat "$work/time") $(tail -n 1 "$work/out")"
}

# The UCBLogo side runs inside one virtual X server: a script that times
# each workload and writes "workload seconds answer" lines.
ucb_script() {
  echo 'set -u'
  for w in $workloads; do
    local src="$work/$w.u.lg" answer="$work/$w.u.answer"
    local own="$here/workloads/$w.lgo"
    [ -f "$here/workloads/$w.ucb.lgo" ] && own="$here/workloads/$w.ucb.lgo"
    { cat "$own"
      echo "openwrite \"$answer"
      echo "setwrite \"$answer"
      echo 'print :result'
      echo 'setwrite []'
      echo "close \"$answer"
      echo 'bye'; } > "$src"
    echo "for r in \$(seq $repeats); do /usr/bin/time -f '%e %M' -o '$work/$w.u.time.'\$r ucblogo '$src' >/dev/null 2>&1 </dev/null; done"
  done
}

best() { sort -n | head -n 1; }

declare -A ktime kmem kans utime umem uans
for w in $workloads; do
  times=""
  for r in $(seq "$repeats"); do
    read -r t m a < <(run_kestrawn "$w")
    times="$times$t"$'\n'
    kmem[$w]=$m
    kans[$w]=$a
  done
  ktime[$w]=$(printf '%s' "$times" | best)
done

ucb_script > "$work/ucb.sh"
xvfb-run -a bash "$work/ucb.sh"
for w in $workloads; do
  utime[$w]=$(cat "$work/$w.u.time."* 2>/dev/null | awk '{ print $1 }' | best)
  umem[$w]=$(cat "$work/$w.u.time."* 2>/dev/null | awk '{ print $2 }' | sort -n | tail -n 1)
  uans[$w]=$(tail -n 1 "$work/$w.u.answer" 2>/dev/null)
done

printf '%-12s %12s %12s %8s %12s %12s  %s\n' workload kestrawn-s ucblogo-s ratio kestrawn-KB ucblogo-KB answer
status=0
for w in $workloads; do
  [ "$w" = empty ] && continue
  k=$(awk -v a="${ktime[$w]}" -v b="${ktime[empty]}" 'BEGIN { d = a - b; if (d < 0.001) d = 0.001; printf "%.3f", d }')
  u=$(awk -v a="${utime[$w]:-0}" -v b="${utime[empty]:-0}" 'BEGIN { d = a - b; if (d < 0.001) d = 0.001; printf "%.3f", d }')
  ratio=$(awk -v k="$k" -v u="$u" 'BEGIN { printf "%.1f", u / k }')
  note="${kans[$w]}"
  if [ "${kans[$w]}" != "${uans[$w]}" ]; then
    note="${kans[$w]} (ucblogo: ${uans[$w]:-none})"
    status=1
  fi
  printf '%-12s %12s %12s %8s %12s %12s  %s\n' "$w" "$k" "$u" "$ratio" "${kmem[$w]}" "${umem[$w]:-?}" "$note"
done
printf '%-12s %12s %12s %8s %12s %12s\n' start-up "${ktime[empty]}" "${utime[empty]:-?}" "" "${kmem[empty]}" "${umem[empty]:-?}"
exit $status
