#include "ui/main/SearchHints.h"

#include "ui/common/Look.h"
#include "ui/main/HintLayout.h"
#include "ui/main/HintMessage.h"

#include "dictionary/forms/FormFinder.h"
#include "dictionary/session/RecordCursor.h"
#include "lang/Controls.h"
#include "lang/TextTable.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace ui {

using dictionary::Field;

SearchHints::SearchHints(dictionary::RecordCursor& cursor, QWidget* parent)
    : QWidget(parent), cursor_(cursor), pause_(new QTimer(this))
{
    setObjectName(QStringLiteral("searchHints"));
    message_ = new HintMessage(this);
    message_->setObjectName(QStringLiteral("lblHint"));
    for (int i = 0; i < kMaxWords; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmdHint%1").arg(i));
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        buttons_.push_back(button);
    }
    layout_ = new HintLayout(message_, buttons_, this);
    layout_->setContentsMargins(4, 0, 4, 0);
    styleButtons();

    const auto hidden = [this](const char* name, lang::TextId id) {
        auto* l = new QLabel(lang::designText(id), this);
        l->setObjectName(QString::fromLatin1(name));
        lang::markElement(l, lang::kLabel, id);
        l->hide();
        return l;
    };
    nothingText_ = hidden("lblNothing", lang::ids::lblNothing);
    didYouMeanText_ = hidden("lblDidYouMean", lang::ids::lblDidYouMean);
    formText_ = hidden("lblForm", lang::ids::lblForm);

    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    connect(pause_, &QTimer::timeout, this, &SearchHints::offerNow);
}

void SearchHints::styleButtons()
{
    // A style sheet's font does not follow the window's, so it carries the size.
    const QString size = font().pointSizeF() > 0 ? QString::number(font().pointSizeF()) + QStringLiteral("pt")
                                                 : QString::number(font().pixelSize()) + QStringLiteral("px");
    const QString sheet =
        QStringLiteral("QPushButton { padding: 1px 6px; text-decoration: underline; font-size: %1; }").arg(size)
        + look::focusButtonRule();
    for (QPushButton* b : buttons_)
        b->setStyleSheet(sheet);
    // A new message must not lay out the window again: the height is fixed,
    // two rows tall enough for the word buttons, which are hidden until
    // there are words.
    setFixedHeight(layout_->sizeHint().height());
}

void SearchHints::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        styleButtons();
}

void SearchHints::searched(int box, const QString& typed, bool found)
{
    box_ = box;
    typed_ = typed;
    found_ = found;
    words_.clear();
    for (QPushButton* b : buttons_)
        b->hide();
    if (found)
        message_->clearMessage();
    else
        message_->setMessage(nothingText_->text(), typed, QString());
    pause_->start();
}

void SearchHints::clear()
{
    pause_->stop();
    typed_.clear();
    words_.clear();
    message_->clearMessage();
    for (QPushButton* b : buttons_)
        b->hide();
}

void SearchHints::offerNow()
{
    pause_->stop();
    if (typed_.isEmpty())
        return;
    const Field field = box_ == 0 ? Field::Universal : Field::Czech;
    QStringList shown;
    words_.clear();
    const std::string typed = typed_.toStdString();
    if (forms_) {
        const auto language = box_ == 0 ? cursor_.foreignLanguage() : dictionary::Language::Czech;
        const auto known = [this, field](std::string_view w) { return cursor_.hasWord(field, w); };
        for (const std::string& form : forms_->forms(language, typed, known)) {
            const QString word = QString::fromStdString(form);
            words_ << word;
            shown << typed_ + QStringLiteral(" \u2192 ") + word;
        }
    }
    const int formCount = static_cast<int>(words_.size());
    if (!found_) {
        for (const auto& s : cursor_.closestWords(field, typed_, kMaxWords)) {
            if (words_.size() >= kMaxWords)
                break;
            if (!words_.contains(s.word, Qt::CaseInsensitive)) {
                words_ << s.word;
                shown << s.word;
            }
        }
    }
    if (words_.isEmpty())
        return;
    QString head = found_ ? QString() : nothingText_->text();
    QString tail;
    if (formCount > 0 && found_)
        head = formText_->text();
    else if (words_.size() > formCount)
        tail = QLatin1Char(' ') + didYouMeanText_->text();
    message_->setMessage(head, typed_, tail);
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        QPushButton* b = buttons_[static_cast<std::size_t>(i)];
        if (i < words_.size()) {
            // The name first: the layout shortens the text from it when the
            // row is too narrow for every word.
            b->setAccessibleName(shown[i]);
            QString label = shown[i];
            b->setText(label.replace(QLatin1Char('&'), QStringLiteral("&&")));
            b->setAccessibleDescription(i < formCount ? formText_->text() : didYouMeanText_->text());
            b->show();
        } else {
            b->hide();
        }
    }
}

QStringList SearchHints::offered() const
{
    return words_;
}

bool SearchHints::chooseFirst()
{
    if (!typed_.isEmpty() && pause_->isActive())
        offerNow();
    if (words_.isEmpty())
        return false;
    choose(0);
    return true;
}

void SearchHints::choose(int index)
{
    if (index < 0 || index >= words_.size())
        return;
    const QString word = words_[index];
    const int box = box_;
    emit chosen(box, word);
}

} // namespace ui
