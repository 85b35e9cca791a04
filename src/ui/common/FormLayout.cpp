/*
 * Turns a table of FormControl entries into widgets in one parent. build() walks the entries in
 * order, and make() picks and sets up a widget for each kind. Each widget is then named, placed
 * from twips and kept by name for get(). An entry made later lies above those made before it,
 * since Qt stacks siblings in the order they are made.
 */
#include "ui/common/FormLayout.h"

#include "lang/Controls.h"
#include "lang/TextTable.h"
#include "platform/Twips.h"
#include "ui/common/FilledRect.h"
#include "ui/common/Look.h"
#include "ui/common/WordListView.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ui {

FormBuilder::FormBuilder(QWidget* parent, QString buttonStyle, int maxTyped)
    : parent_(parent), buttonStyle_(std::move(buttonStyle)), maxTyped_(maxTyped)
{
}

void FormBuilder::build(std::span<const FormControl> controls)
{
    for (const FormControl& control : controls) {
        QWidget* w = make(control);
        // A name is what makes WindowScale treat the control as placed by the window and scale its
        // place.
        w->setObjectName(QString::fromLatin1(control.name));
        w->setGeometry(platform::twipsRect(control.left, control.top, control.width, control.height));
        // A name given twice keeps the later control; get() throws std::out_of_range for a name
        // that was never built.
        made_[control.name] = w;
    }
}

QWidget* FormBuilder::make(const FormControl& control)
{
    using Kind = FormControl::Kind;
    switch (control.kind) {
    case Kind::Frame:
        return new FilledRect(look::kGreen, look::kBorder, look::kBorderWidth, parent_);
    case Kind::Label:
    case Kind::PlainLabel: {
        auto* label = new QLabel(lang::designText(control.text), parent_);
        if (control.align)
            label->setAlignment(control.align);
        // Label text takes the parent's Base colour rather than its own WindowText.
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, parent_->palette().color(QPalette::Base));
        label->setPalette(p);
        // Only a Label is marked for translation; a PlainLabel keeps its design text until the
        // program sets another.
        if (control.kind == Kind::Label)
            lang::markElement(label, lang::kLabel, control.text);
        return label;
    }
    case Kind::LineEdit: {
        auto* box = new QLineEdit(parent_);
        box->setMaxLength(maxTyped_);
        return box;
    }
    case Kind::CommandButton: {
        auto* button = new QPushButton(parent_);
        // The picture name fills the resource path: picture "save" gives :/pictures/save.svg.
        button->setIcon(QIcon(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(control.picture))));
        button->setIconSize(look::kButtonPicture);
        button->setToolTip(lang::designText(control.text));
        button->setStyleSheet(buttonStyle_);
        button->setAutoDefault(false); // Enter in a text box presses no button
        button->setDefault(false);
        lang::markElement(button, lang::kCommandButton, control.text);
        return button;
    }
    case Kind::WordBox:
    case Kind::NoteBox: {
        auto* box = new QPlainTextEdit(parent_);
        // Tab moves to the next control instead of typing a tab into the box.
        box->setTabChangesFocus(true);
        if (control.kind == Kind::WordBox) {
            QFont bold = look::windowFont();
            bold.setBold(true);
            box->setFont(bold);
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        } else {
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        return box;
    }
    case Kind::List: {
        return new WordListView(parent_);
    }
    }
    return nullptr;
}

} // namespace ui
