/*
 * Shows the program's message boxes with QMessageBox. It normalises line ends and maps the
 * program's icons and button sets onto Qt's, then maps Qt's answer back onto the kAnswer values.
 */
#include "platform/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

QString displayedMessageText(const QString& text)
{
    QString shown = text;
    // CR LF is replaced first; replacing lone CR first would turn CR LF into two line ends,
    // "a\r\nb" into "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

int QtMessageBoxes::show(const QString& text, const QString& title, MessageIcon icon,
                         MessageButtons buttons)
{
    QWidget* parent = QApplication::activeWindow();
    QMessageBox box(parent);
    // The box speaks at the size of the window it stands over (the windows
    // may be scaled larger).
    if (parent)
        box.setFont(parent->font());
    box.setWindowTitle(title.isEmpty() ? kProgramTitle : title);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayedMessageText(text));
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int answer = box.exec();
    // In a Yes/No box any answer other than Yes counts as No; an OK box always answers kAnswerOk.
    if (buttons == MessageButtons::YesNo)
        return answer == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
    return kAnswerOk;
}

} // namespace platform
