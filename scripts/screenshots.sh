#!/usr/bin/env bash
# Takes the README's pictures of the program: the main window with a search
# typed in, the record editor after a find, the main window at 150 %
# as a start with that scale in the settings shows it, the History, Word
# lists and Review windows after five look-ups, and a look-up handed over
# from a shell (lexara hund --dictionary DeCz). The program runs on a private
# X server (Xvfb) from a portable copy of the application folder, in English
# with the English - Czech dictionary; xdotool types real keys and ImageMagick's
# import captures each window.
# Usage: scripts/screenshots.sh [APP_FOLDER [OUT_FOLDER]]
#   defaults: build/ of the repository and docs/screenshots/
# Needs: xvfb xdotool imagemagick, and the dictionaries made
# (scripts/make-dictionaries.sh).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
app=$(cd "${1:-$repo/build}" && pwd)
out=$(mkdir -p "${2:-$repo/docs/screenshots}" && cd "${2:-$repo/docs/screenshots}" && pwd)
display=${SCREENSHOT_DISPLAY:-97}

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 1; }
done
[ -x "$app/lexara" ] || { echo "screenshots: $app/lexara is not built" >&2; exit 1; }
[ -f "$app/data/EnCz.mdb" ] || { echo "screenshots: $app/data/EnCz.mdb is missing (scripts/make-dictionaries.sh)" >&2; exit 1; }

# A portable application folder of our own, so that the pictures always show
# English and EnCz and the user's settings stay untouched.
work=$(mktemp -d)
xvfb=""; program=""
cleanup() {
  if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cp "$app/lexara" "$work/"
cp -r "$app/lang" "$work/lang"
mkdir "$work/data"
cp "$app/data/EnCz.mdb" "$work/data/"
if [ -f "$app/data/DeCz.mdb" ]; then cp "$app/data/DeCz.mdb" "$work/data/"; fi
printf '[Application]\r\nLanguage=English\r\nDatabase=EnCz\r\n' > "$work/Quorvi.ini"

Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Waits for a visible window whose title matches and gives it the focus.
window() {
  local id
  id=$(xdotool search --sync --onlyvisible --name "$1" | head -1)
  xdotool windowfocus --sync "$id"
  echo "$id"
}
capture() { import -window "$1" -strip -define png:compression-level=9 "$out/$2"; echo "screenshots: $out/$2"; }

(cd "$work" && exec ./lexara) >/dev/null 2>&1 & program=$!
main=$(window '^Lexara$')        # after the splash window's two seconds
sleep 0.5
xdotool type --delay 150 'hous'  # a search by the beginning of the English word
sleep 1
capture "$main" main-window.png

xdotool key F2                   # the record editor
editor=$(window 'Edit records in database')
sleep 0.5
xdotool type --delay 150 'dog'
xdotool key Tab Tab space        # past the Czech find button to the foreign one
sleep 1
capture "$editor" editor.png

xdotool key Escape               # closes the editor
sleep 0.5

# What the user keeps: five words looked up (each stays shown for two
# seconds, so the history counts it), two of them starred (Ctrl+D).
xdotool windowfocus --sync "$main"
for word in house dog tree water book; do
  xdotool key BackSpace
  xdotool type --delay 120 "$word"
  sleep 2
  case $word in house|tree) xdotool key ctrl+d ;; esac
done
xdotool key ctrl+h               # the History window
history=$(window '^History$')
sleep 0.5
capture "$history" history.png
xdotool key Escape               # each of these windows closes with Esc
xdotool windowfocus --sync "$main" key alt+w l   # Words > Word lists
lists=$(window '^Word lists$')
sleep 0.5
capture "$lists" word-lists.png
xdotool windowfocus --sync "$lists" key Escape
xdotool windowfocus --sync "$main" key ctrl+r    # the review
review=$(window '^Review$')
sleep 0.5
xdotool type --delay 120 'dum'
xdotool key Return
sleep 0.5
capture "$review" review.png
xdotool windowfocus --sync "$review" key Escape

# A look-up from a shell, handed to the running program.
if [ -f "$work/data/DeCz.mdb" ]; then
  (cd "$work" && ./lexara hund --dictionary DeCz)
  sleep 1.5
  capture "$main" lookup-hund.png
fi
xdotool windowfocus --sync "$main" key F4   # closes the program
wait "$program" 2>/dev/null || true
program=""

# The windows at 150 %, as the next start shows them from the settings.
printf '[Application]\r\nLanguage=English\r\nDatabase=EnCz\r\nScale=150\r\n' > "$work/Quorvi.ini"
(cd "$work" && exec ./lexara) >/dev/null 2>&1 & program=$!
main=$(window '^Lexara$')
sleep 0.5
xdotool type --delay 150 'hous'
sleep 1
capture "$main" main-window-150.png
xdotool windowfocus --sync "$main" key F4
wait "$program" 2>/dev/null || true
program=""
