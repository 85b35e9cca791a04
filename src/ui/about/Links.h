#pragma once
// The maker's two links, handed to the desktop through the shell: the web
// address and a new mail to the maker.

#include <QString>

namespace platform {
class Shell;
}

namespace ui::about {

// The web address as the shell gets it: the maker's address and a "/".
QString webLinkTarget();
// The mail link: "mailto:", the maker's address and a subject of the product
// name, " v" and the version text, encoded as a mailto address must be
// (the blank becomes %20).
QString mailLinkTarget(const QString& versionText);

// Both ignore whether the desktop could open the address.
void openWebLink(platform::Shell& shell);
void openMailLink(platform::Shell& shell, const QString& versionText);

} // namespace ui::about
