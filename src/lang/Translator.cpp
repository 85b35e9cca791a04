#include "lang/Translator.h"

#include "lang/AccessibleNames.h"
#include "lang/Controls.h"
#include "lang/LoadText.h"
#include "lang/TextTable.h"

#include <QFileInfo>
#include <QWidget>

namespace lang {
namespace {

// Whether an element lies inside `window` itself rather than inside another
// window that it owns (a dialog made with it as parent). Menus are popup
// windows of their own but belong to the window of their menu bar.
bool insideWindow(const QObject* element, const QWidget* window)
{
    for (const QObject* o = element; o && o != window; o = o->parent()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w && w->isWindow() && w->windowType() != Qt::Popup)
            return false;
    }
    return true;
}

} // namespace

Translator::Translator(const platform::Services& services, platform::AppState& state)
    : services_(services), state_(state)
{
}

QString Translator::relativePath() const
{
    return QStringLiteral("lang/") + state_.currentLanguage + QStringLiteral(".abc");
}

QString Translator::loadText(TextId id, const QString& relativePath) const
{
    return lang::loadText(*services_.messages, services_.appFolder, state_.currentLanguage, id,
                          relativePath);
}

void Translator::translateWindow(QWidget* window, const QString& relativePath) const
{
    if (const auto titleId = parseTextId(window->property(kTagProperty).toString()))
        window->setWindowTitle(loadText(*titleId, relativePath));

    const QList<QObject*> elements = window->findChildren<QObject*>();
    for (QObject* element : elements) {
        const ElementKind kind = elementKind(element);
        if (kind == ElementKind::Other || !insideWindow(element, window))
            continue;
        const auto id = elementTextId(element, kind);
        if (!id)
            continue;
        setElementText(element, kind, loadText(*id, relativePath));
    }
    nameControls(window);
}

bool Translator::languageFilePresent() const
{
    // Only an ordinary file counts: not a folder, and not a hidden file.
    const QFileInfo file(services_.appFolder + QStringLiteral("/lang/") + state_.currentLanguage
                         + QStringLiteral(".abc"));
    return file.isFile() && !file.isHidden();
}

QString Translator::missingLanguageMessage() const
{
    const MissingLanguageTexts texts =
        missingTexts_ ? missingTexts_()
                      : MissingLanguageTexts{designText(ids::lblErrL), designText(ids::lblErr2)};
    return QStringLiteral("[\\lang\\") + state_.currentLanguage + QStringLiteral(".abc]") + u'\r'
           + texts.lblErrL + u'\r' + texts.lblErr2;
}

bool Translator::checkAndTranslate(QWidget* window) const
{
    if (!languageFilePresent()) {
        services_.messages->show(missingLanguageMessage(), QString(), platform::MessageIcon::Warning,
                                 platform::MessageButtons::Ok);
        services_.end->end(platform::kExitMissingFile);
        return false;
    }
    qtTexts_.follow(state_.currentLanguage);
    translateWindow(window, relativePath());
    return true;
}

void Translator::setMissingLanguageTexts(std::function<MissingLanguageTexts()> source)
{
    missingTexts_ = std::move(source);
}

} // namespace lang
