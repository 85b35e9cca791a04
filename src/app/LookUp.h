#pragma once
// A look-up asked for from outside (the command line, or a later start
// handed over): the main window shows the word in the dictionary asked
// for, and comes to the front.

#include "app/LookUpRequest.h"

namespace ui {
class MainWindow;
}

namespace app {

// The dictionary code as the catalogue spells it ("decz" gives "DeCz");
// empty for none of the six.
QString catalogueCode(const QString& code);

// The word (or the selected text, for a request of the selection) in the
// main window, which is raised; nothing to look up raises it only.
void showLookUp(ui::MainWindow& window, const LookUpRequest& request);

} // namespace app
