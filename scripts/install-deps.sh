#!/usr/bin/env bash
# Installs every Debian package that the build, the program, the dictionaries
# and the tests need. Safe to run again: apt-get skips what is there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config zlib1g-dev
  # the SQLite peer of the benchmark (build/lexara-bench)
  libsqlite3-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
  # the user's history, word lists and review state: Qt SQL (its headers and
  # CMake files are in qt6-base-dev) with its SQLite driver
  libqt6sql6 libqt6sql6-sqlite
  # Qt's own texts (the buttons of message boxes) in the interface languages
  qt6-translations-l10n
  # speaking a word (Database menu): Qt's text to speech, its plugin for
  # speech-dispatcher, and speech-dispatcher with the espeak-ng voices; Qt's
  # CMake files for text to speech need those of QML (qt6-declarative-dev),
  # which Debian 12's qt6-speech-dev does not pull in
  qt6-speech-dev libqt6texttospeech6 qt6-speech-speechd-plugin qt6-declarative-dev
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # fuzzing with libFuzzer and the sanitizers
  clang libclang-rt-14-dev
  # the dictionary forms of inflected words: Hunspell and its dictionaries
  libhunspell-dev hunspell-cs hunspell-en-us hunspell-de-de hunspell-fr hunspell-it hunspell-es
  # reference reader for the Access files
  mdbtools
  # word lists that the dictionaries are made from; the FreeDict pairs with
  # English (and with German) let lexara-pivot translate through English
  dict-freedict-eng-ces stardict-czech
  dict-freedict-deu-eng dict-freedict-eng-deu dict-freedict-fra-eng dict-freedict-eng-fra
  dict-freedict-ita-eng dict-freedict-eng-ita dict-freedict-spa-eng dict-freedict-eng-spa
  dict-freedict-ita-deu dict-freedict-spa-deu
  # running text for the dictionary-quality benchmark (bench/quality/texts.tsv)
  debian-reference-en debian-reference-de debian-reference-fr debian-reference-it debian-reference-es
  manpages manpages-de manpages-fr manpages-it manpages-es manpages-cs
  # checking the desktop entry and the AppStream metadata; the Debian package
  desktop-file-utils appstream dpkg-dev
  # the help file: Free Pascal's CHM compiler, a CHM viewer for F1, and the
  # CHM reader tools that the help file's test opens it with; xdg-open hands
  # files and links to the desktop's programs
  fp-utils xchm libchm-bin xdg-utils
  # running and looking at the program without a desktop (scripts/screenshots.sh),
  # with a window manager where the focus and the windows' frames matter
  xvfb xauth imagemagick fonts-dejavu-core xdotool x11-utils openbox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
