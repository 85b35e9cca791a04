#include "ui/main/SearchHints.h"

#include "ui/common/Look.h"

#include "dictionary/forms/FormFinder.h"
#include "dictionary/session/RecordCursor.h"
#include "lang/Controls.h"
#include "lang/TextTable.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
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
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblHint"));
    // A new message must not lay out the window again (a key stroke's time).
    message_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    message_->setTextFormat(Qt::PlainText);
    layout->addWidget(message_);
    for (int i = 0; i < kMaxWords; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmdHint%1").arg(i));
        button->setFlat(true);
        // As narrow as its word, so that the message keeps its room.
        button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        button->setMinimumWidth(0);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        layout->addWidget(button);
        buttons_.push_back(button);
    }
    layout->addStretch(1);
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
    // tall enough for the word buttons, which are hidden until there are words.
    int height = message_->sizeHint().height();
    for (QPushButton* b : buttons_) {
        b->ensurePolished();
        height = std::max(height, b->sizeHint().height());
    }
    const QMargins margins = layout()->contentsMargins();
    setFixedHeight(height + margins.top() + margins.bottom());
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
    message_->setText(found ? QString() : nothingText_->text().arg(typed));
    message_->setAccessibleName(message_->text());
    pause_->start();
}

void SearchHints::clear()
{
    pause_->stop();
    typed_.clear();
    words_.clear();
    message_->clear();
    message_->setAccessibleName(QString());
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
    QString text = found_ ? QString() : nothingText_->text().arg(typed_);
    if (formCount > 0 && found_)
        text = formText_->text();
    else if (words_.size() > formCount)
        text += QLatin1Char(' ') + didYouMeanText_->text();
    message_->setText(text);
    message_->setAccessibleName(text);
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        QPushButton* b = buttons_[static_cast<std::size_t>(i)];
        if (i < words_.size()) {
            QString label = shown[i];
            b->setText(label.replace(QLatin1Char('&'), QStringLiteral("&&")));
            b->setAccessibleName(shown[i]);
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
