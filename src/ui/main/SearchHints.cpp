#include "ui/main/SearchHints.h"

#include "dictionary/RecordCursor.h"
#include "lang/Controls.h"
#include "lang/TextTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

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
    layout->addWidget(message_);
    for (int i = 0; i < kMaxWords; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmdHint%1").arg(i));
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        layout->addWidget(button);
        buttons_.push_back(button);
    }
    layout->addStretch(1);

    const auto hidden = [this](const char* name, lang::TextId id) {
        auto* l = new QLabel(lang::designText(id), this);
        l->setObjectName(QString::fromLatin1(name));
        lang::markElement(l, lang::kLabel, id);
        l->hide();
        return l;
    };
    nothingText_ = hidden("lblNothing", lang::ids::lblNothing);
    didYouMeanText_ = hidden("lblDidYouMean", lang::ids::lblDidYouMean);

    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    connect(pause_, &QTimer::timeout, this, &SearchHints::offerNow);
}

void SearchHints::missed(int box, const QString& typed)
{
    box_ = box;
    typed_ = typed;
    for (QPushButton* b : buttons_)
        b->hide();
    message_->setText(nothingText_->text().arg(typed));
    message_->setAccessibleName(message_->text());
    pause_->start();
}

void SearchHints::clear()
{
    pause_->stop();
    typed_.clear();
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
    const auto words = cursor_.closestWords(box_ == 0 ? Field::Universal : Field::Czech, typed_, kMaxWords);
    if (words.empty())
        return;
    message_->setText(nothingText_->text().arg(typed_) + QLatin1Char(' ') + didYouMeanText_->text());
    message_->setAccessibleName(message_->text());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        QPushButton* b = buttons_[i];
        if (i < words.size()) {
            b->setText(words[i].word);
            b->setAccessibleName(words[i].word);
            b->setAccessibleDescription(didYouMeanText_->text());
            b->show();
        } else {
            b->hide();
        }
    }
}

QStringList SearchHints::offered() const
{
    QStringList out;
    for (const QPushButton* b : buttons_) {
        if (!b->isHidden())
            out << b->text();
    }
    return out;
}

bool SearchHints::chooseFirst()
{
    if (!typed_.isEmpty() && pause_->isActive())
        offerNow();
    if (buttons_.empty() || buttons_[0]->isHidden())
        return false;
    choose(0);
    return true;
}

void SearchHints::choose(int index)
{
    if (index < 0 || index >= static_cast<int>(buttons_.size()) || buttons_[index]->isHidden())
        return;
    const QString word = buttons_[index]->text();
    const int box = box_;
    emit chosen(box, word);
}

} // namespace ui
