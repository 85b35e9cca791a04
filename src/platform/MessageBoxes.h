#pragma once
// Modal message boxes as the program uses them: a text, a title, one icon and
// either an OK button or Yes and No. Windows take this seam through their
// constructors so that tests can answer the boxes.

#include <QString>

namespace platform {

enum class MessageIcon { None, Warning, Error };
enum class MessageButtons { Ok, YesNo };

// The answers, with the numbers that callers compare against.
constexpr int kAnswerOk = 1;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// The title a box shows when it is given none.
inline const QString kProgramTitle = QStringLiteral("Lexara");

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box and waits for the answer. An empty title shows "Lexara".
    // Lines in the text may be joined by CR alone, by CR LF or by LF.
    virtual int show(const QString& text, const QString& title, MessageIcon icon,
                     MessageButtons buttons) = 0;
};

} // namespace platform
