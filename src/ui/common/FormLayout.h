#pragma once
// A window's layout as data: each control by its name, kind, place (in
// twips) and text number, made and placed by one builder that both windows
// use. What a control needs beyond that (a font, a heading, a signal) the
// window adds to what build() made.

#include "lang/TextId.h"

#include <QString>
#include <Qt>

#include <map>
#include <span>
#include <string>

class QWidget;

namespace ui {

struct FormControl {
    enum class Kind {
        Frame,         // a green area with a border, behind the controls in it
        Label,         // translated with the window (its text number)
        PlainLabel,    // shows the design text of its number, set by the program
        LineEdit,      // a single-line text box
        CommandButton, // a picture button; the text number is its tooltip
        WordBox,       // a multi-line box of a word, in bold, scrolled down
        NoteBox,       // a multi-line box without scroll bars
        List,          // a list of words, one a line
    };
    const char* name;
    Kind kind;
    int left, top, width, height; // twips
    lang::TextId text = 0;
    const char* picture = nullptr;  // :/pictures/<picture>.svg
    Qt::Alignment align = {};
};

class FormBuilder {
public:
    // Controls are made in parent; command buttons take buttonStyle, text
    // boxes stop typing at maxTyped characters.
    FormBuilder(QWidget* parent, QString buttonStyle, int maxTyped);

    // Makes the controls in the order given (frames first, so that they
    // lie behind the controls of their areas).
    void build(std::span<const FormControl> controls);

    // A control made by build(), by its name.
    template <typename T> T* get(const char* name) const { return static_cast<T*>(made_.at(name)); }

private:
    QWidget* make(const FormControl& control);

    QWidget* parent_;
    QString buttonStyle_;
    int maxTyped_;
    std::map<std::string, QWidget*> made_;
};

} // namespace ui
