#!/usr/bin/env bash
# Installs the build folder into a scratch root with `cmake --install` and
# checks what lands where: the application folder under /opt/lexara, the
# launcher, the desktop entry, the icons and the metadata, and nothing else.
# Usage: check-install.sh BUILD_FOLDER
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >"$root.log" 2>&1 || { cat "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"

fail=0
need() { # need TEST PATH: the installed PATH passes test -TEST
  if ! test "-$1" "$root$2"; then echo "check-install: $2 is missing or not -$1"; fail=1; fi
}
need x /opt/lexara/lexara
for language in Czech English France Germany Italy Spain Universal; do
  need f "/opt/lexara/lang/$language.abc"
done
need d /opt/lexara/data
need f /opt/lexara/LICENSE
need x /usr/bin/lexara
if ! grep -q '^exec "/opt/lexara/lexara"' "$root/usr/bin/lexara"; then
  echo "check-install: /usr/bin/lexara does not start /opt/lexara/lexara"; fail=1
fi
need f /usr/share/applications/org.lexara.Lexara.desktop
need f /usr/share/metainfo/org.lexara.Lexara.metainfo.xml
need f /usr/share/icons/hicolor/scalable/apps/org.lexara.Lexara.svg
for size in 16 24 32 48 64 128 256; do
  png=/usr/share/icons/hicolor/${size}x${size}/apps/org.lexara.Lexara.png
  need f "$png"
  if [ -f "$root$png" ]; then
    # The width and height of a PNG: two big-endian numbers from byte 16.
    read -r width height < <(od -An -tu1 -j16 -N8 "$root$png" |
      awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    if [ "$width" != "$size" ] || [ "$height" != "$size" ]; then
      echo "check-install: $png is ${width}x${height}, not ${size}x${size}"; fail=1
    fi
  fi
done
# Nothing lands outside the two trees.
stray=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name opt ! -name usr)
if [ -n "$stray" ]; then echo "check-install: unexpected $stray"; fail=1; fi
[ $fail -eq 0 ] && echo "check-install: layout as expected"
exit $fail
