#pragma once
// What the command line asks to look up:
//   lexara WORD [--dictionary CODE]   the word, in that dictionary or the current one
//   lexara --selection [--dictionary CODE]   the text selected in another program
// An argument that names an existing Access file (.mdb, .accdb) is no word:
// it is left to the opening of files (openFile). Other arguments that begin
// with a dash are Qt's own or unknown, and are passed over.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace app {

struct LookUpRequest {
    QString word;
    QString dictionary;     // empty: the dictionary open
    bool selection = false; // the selected text is the word
    QString openFile;       // an Access file named on the command line

    // Something to look up.
    bool wanted() const { return selection || !word.isEmpty(); }

    // One line of UTF-8 for the running program, and back.
    QByteArray encode() const;
    static LookUpRequest decode(const QByteArray& line);
};

// arguments: the program's, the program's own name first.
LookUpRequest parseLookUp(const QStringList& arguments);

// The word of a selected text: its first line, blanks trimmed, at most as
// long as a search box takes.
QString wordOfSelection(const QString& selected);

} // namespace app
