#pragma once
// The version text the About window shows: major, minor and revision joined
// by "." (1.0.0.2 shows as 1.0.2; the build number is not shown).

#include <QString>

namespace ui::about {

QString versionText(int major, int minor, int revision);
// The text of this build's own version.
QString versionText();

} // namespace ui::about
