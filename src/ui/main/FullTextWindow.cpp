#include "ui/main/FullTextWindow.h"

#include "dictionary/session/RecordCursor.h"
#include "lang/AccessibleNames.h"
#include "lang/Controls.h"
#include "lang/TextTable.h"
#include "ui/common/WindowScale.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QVBoxLayout>

namespace ui {

FullTextWindow::FullTextWindow(dictionary::RecordCursor& cursor, QWidget* parent)
    : QWidget(parent, Qt::Window), cursor_(cursor)
{
    setObjectName(QStringLiteral("frmFullText"));
    setWindowTitle(QStringLiteral("Lexara"));
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(lang::designText(lang::ids::lblFullText), this);
    heading_->setObjectName(QStringLiteral("lblFullText"));
    lang::markElement(heading_, lang::kLabel, lang::ids::lblFullText);
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("txtFullText"));
    box_->setMaxLength(70);
    heading_->setBuddy(box_);
    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("lstFullText"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblFullTextStatus"));
    noEntryText_ = new QLabel(lang::designText(lang::ids::lblNoEntry), this);
    noEntryText_->setObjectName(QStringLiteral("lblNoEntry"));
    lang::markElement(noEntryText_, lang::kLabel, lang::ids::lblNoEntry);
    noEntryText_->hide();
    layout->addWidget(heading_);
    layout->addWidget(box_);
    layout->addWidget(results_, 1);
    layout->addWidget(status_);
    lang::setHeadings(box_, {heading_});
    lang::setHeadings(results_, {heading_});
    resize(420, 360);
    WindowScale::instance().attach(this);

    box_->installEventFilter(this);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connect(box_, &QLineEdit::returnPressed, this, [this] { search(box_->text()); });
    connect(results_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { pick(results_->row(item)); });
}

void FullTextWindow::open()
{
    // Named for screen readers by the heading, in the language of the day.
    QString name = heading_->text();
    name.remove(QLatin1Char('&'));
    box_->setAccessibleName(name);
    results_->setAccessibleName(name);
    show();
    fitOnScreen(this);
    raise();
    activateWindow();
    box_->setFocus(Qt::OtherFocusReason);
    box_->selectAll();
}

bool FullTextWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && results_->count() > 0) {
            results_->setFocus(Qt::OtherFocusReason);
            if (results_->currentRow() < 0)
                results_->setCurrentRow(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FullTextWindow::searchAgain()
{
    if (searched_.isEmpty()) {
        search(QString());
        return;
    }
    const int row = results_->currentRow();
    const QString word = searched_; // a copy: the search starts by forgetting it
    search(word);
    if (row > 0 && row < results_->count())
        results_->setCurrentRow(row);
}

void FullTextWindow::search(const QString& word)
{
    results_->clear();
    bookmarks_.clear();
    status_->clear();
    searched_.clear();
    if (word.trimmed().isEmpty())
        return;
    searched_ = word;
    for (const auto& hit : cursor_.entriesContaining(word)) {
        results_->addItem(hit.universal + QStringLiteral(" \u2014 ") + hit.czech);
        bookmarks_.push_back(hit.bookmark);
    }
    if (bookmarks_.empty()) {
        status_->setText(noEntryText_->text().arg(word.trimmed()));
    } else {
        results_->setCurrentRow(0);
        status_->setText(QString::number(bookmarks_.size()));
    }
    status_->setAccessibleName(status_->text());
}

void FullTextWindow::pick(int row)
{
    if (row < 0 || row >= static_cast<int>(bookmarks_.size()))
        return;
    emit picked(bookmarks_[static_cast<std::size_t>(row)]);
}

} // namespace ui
