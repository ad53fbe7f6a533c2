#!/usr/bin/env bash
# run-transcript.sh CONSOLE INPUT.lgo: runs one transcript in a fresh
# directory with a pinned profile and compares the output with INPUT.out.
# A transcript may hold files it needs in a folder INPUT.files/, copied into
# the working directory first. Exit code 0 is expected unless INPUT.exit says
# otherwise.
set -u
console=$1
input=$2
expected=${input%.lgo}.out
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -d "${input%.lgo}.files" ] && cp -r "${input%.lgo}.files/." "$work/"
here=$(cd "$(dirname "$0")" && pwd)
export KESTRAWN_PROFILE="$here/profile.ini"
cd "$work"
"$console" -I"$work/no-settings.ini" < "$input" > "$work/.stdout" 2>"$work/.stderr"
code=$?
# The greeting's three lines open every session; the transcript starts after.
actual=$(tail -n +4 "$work/.stdout")
want_code=0
[ -f "${input%.lgo}.exit" ] && want_code=$(cat "${input%.lgo}.exit")
status=0
if [ "$actual" != "$(cat "$expected")" ]; then
  echo "--- output differs from $expected:"
  diff <(cat "$expected") <(printf '%s\n' "$actual") | head -40
  status=1
fi
if [ "$code" != "$want_code" ]; then
  echo "--- exit code $code, expected $want_code"
  cat "$work/.stderr"
  status=1
fi
exit $status
