#pragma once
// A word spoken into a WAV file by espeak-ng, where it is installed (for the
// sound files of an exported word list). The text goes to espeak-ng on its
// standard input, never on its command line.

#include <QString>

namespace platform {

// Whether espeak-ng is on the PATH.
bool canWriteSpeechFiles();

// voice: a language code espeak-ng knows ("en", "cs", "de"...). False when
// espeak-ng is missing, fails, or wrote no file.
bool writeSpeechFile(const QString& voice, const QString& text, const QString& path);

} // namespace platform
