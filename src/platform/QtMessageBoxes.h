#pragma once
// Message boxes shown with QMessageBox.

#include "platform/MessageBoxes.h"

namespace platform {

class QtMessageBoxes : public MessageBoxes {
public:
    int show(const QString& text, const QString& title, MessageIcon icon,
             MessageButtons buttons) override;
};

// The text as the box shows it: CR LF and a lone CR both end a line.
QString displayedMessageText(const QString& text);

} // namespace platform
