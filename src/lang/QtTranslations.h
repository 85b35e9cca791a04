#pragma once
// Qt's own texts in the interface language: the buttons of message boxes
// ("Ano"/"Ne" in Czech), the context menus of text boxes. Qt ships them as
// qtbase_<locale>.qm in its translations folder (Debian's
// qt6-translations-l10n); they are loaded for the current interface language
// and replaced when it changes.

#include <QString>

#include <memory>

class QTranslator;

namespace lang {

// The Qt locale of one of the seven interface languages: Czech "cs",
// France "fr", Germany "de", Italy "it", Spain "es"; English and Universal
// (written in Interlingua, which Qt has no texts for) keep Qt's English, so
// they and any other name give an empty text.
QString qtLocaleOf(const QString& language);

// Qt's translations folder (QLibraryInfo's TranslationsPath).
QString qtTranslationsFolder();

class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Puts Qt's texts into the language (does nothing when they are in it
    // already). A language without Qt texts, or whose file is missing, leaves
    // Qt in English. Gives true when Qt's texts of that language are in use.
    bool follow(const QString& language);

    // The Qt locale in use; empty for English.
    QString locale() const { return locale_; }

    // Where the files are looked for; Qt's folder unless a test sets another.
    void setFolder(const QString& folder) { folder_ = folder; }

private:
    void remove();

    std::unique_ptr<QTranslator> translator_;
    QString locale_;
    QString folder_;
    bool followed_ = false;
    QString language_;
};

} // namespace lang
