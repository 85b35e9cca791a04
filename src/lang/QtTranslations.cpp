#include "lang/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>
#include <utility>

namespace lang {

QString qtLocaleOf(const QString& language)
{
    static const std::array<std::pair<const char*, const char*>, 5> locales = {{
        {"Czech", "cs"}, {"France", "fr"}, {"Germany", "de"}, {"Italy", "it"}, {"Spain", "es"}}};
    for (const auto& [name, locale] : locales) {
        if (language == QLatin1String(name))
            return QString::fromLatin1(locale);
    }
    return {};
}

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QtTranslations::QtTranslations() : folder_(qtTranslationsFolder()) {}

QtTranslations::~QtTranslations()
{
    remove();
}

void QtTranslations::remove()
{
    if (translator_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
    locale_.clear();
}

bool QtTranslations::follow(const QString& language)
{
    if (followed_ && language == language_)
        return !locale_.isEmpty();
    followed_ = true;
    language_ = language;
    remove();
    const QString locale = qtLocaleOf(language);
    if (locale.isEmpty() || !QCoreApplication::instance())
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale, folder_))
        return false; // the package is not there: Qt's English
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    locale_ = locale;
    return true;
}

} // namespace lang
