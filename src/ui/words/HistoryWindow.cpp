/*
 * A window that lists the history, with buttons to remove one entry or clear them all and a box to
 * keep no history. The history object is the source of truth: each change is made there first, and
 * then reload() copies its items back into the model. The column headings and the clear question
 * are hidden translated labels, read when needed. A click or activation on a row emits picked with
 * that row's key.
 */
#include "ui/words/HistoryWindow.h"

#include "lang/Controls.h"
#include "lang/TextTable.h"
#include "ui/words/HistoryModel.h"
#include "userdata/History.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace ui::words {

using namespace lang::ids;

HistoryWindow::HistoryWindow(const platform::Services& services, userdata::History& history, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services), history_(history)
{
    setObjectName(QStringLiteral("frmHistory"));
    lang::markWindow(this, frmHistory);
    setWindowTitle(lang::designText(frmHistory));

    // Five headings, in the same order as HistoryModel's Column values, so the index of a heading
    // equals its column.
    for (const auto& [name, id] : {std::pair{"lblWordColumn", lblWordColumn}, {"lblCzechColumn", lblCzechColumn},
                                   {"lblDictionaryColumn", lblDictionaryColumn}, {"lblTimesColumn", lblTimesColumn},
                                   {"lblLastColumn", lblLastColumn}})
        headings_.push_back(hiddenText(name, id));
    clearQuestion_ = hiddenText("lblClearHistory", lblClearHistory);

    // A column without a heading, or outside the list, gets an empty heading rather than an index
    // past the vector.
    model_ = new HistoryModel([this](int column) {
        return column >= 0 && column < static_cast<int>(headings_.size()) ? (headings_[std::size_t(column)] ? headings_[std::size_t(column)]->text() : QString())
                                                                            : QString();
    }, this);
    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("lstHistory"));
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setModel(model_);
    // The last column, the time last looked up, takes the remaining width; the first four have
    // fixed starting widths.
    view_->header()->setStretchLastSection(true);
    view_->setColumnWidth(HistoryModel::Foreign, 140);
    view_->setColumnWidth(HistoryModel::Czech, 140);
    view_->setColumnWidth(HistoryModel::Dictionary, 70);
    view_->setColumnWidth(HistoryModel::Count, 60);

    // Works for both the buttons and the check box, since only setObjectName and setText are
    // needed from them.
    const auto button = [this](auto* b, const char* name, lang::TextId id) {
        b->setObjectName(QLatin1String(name));
        b->setText(lang::designText(id));
        // A caption of its own, translated as option buttons' are.
        lang::markElement(b, lang::kOptionButton, id);
        return b;
    };
    remove_ = button(new QPushButton(this), "cmdHistoryRemove", cmdHistoryRemove);
    clear_ = button(new QPushButton(this), "cmdHistoryClear", cmdHistoryClear);
    keepNone_ = button(new QCheckBox(this), "chkKeepNoHistory", chkKeepNoHistory);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove_);
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    buttons->addWidget(keepNone_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    resize(620, 420);
    // Esc closes the window, as it does the editor.
    auto* closing = new QAction(this);
    closing->setShortcut(QKeySequence(Qt::Key_Escape));
    closing->setShortcutContext(Qt::WindowShortcut);
    addAction(closing);
    connect(closing, &QAction::triggered, this, &QWidget::close);

    // A single click and activation (double-click or Enter) both emit picked, so either one opens
    // the entry.
    connect(view_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit picked(model_->item(index.row()).key);
    });
    connect(view_, &QTreeView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit picked(model_->item(index.row()).key);
    });
    connect(remove_, &QPushButton::clicked, this, &HistoryWindow::removeSelected);
    connect(clear_, &QPushButton::clicked, this, &HistoryWindow::clearAll);
    // Each toggle is written to the history at once; reload() blocks this signal so that setting
    // the box from the history does not write it back.
    connect(keepNone_, &QCheckBox::toggled, this, [this](bool none) { history_.setKeepNone(none); });
}

// Children are deleted only after this body, and the heading labels are among them; deleting the
// view here lets its header still read its headings.
HistoryWindow::~HistoryWindow()
{
    // The view asks for its headings while it is taken down: before them.
    delete view_;
}

// id is used both for the text shown at design time and to mark the label, so a translation
// replaces that text.
QLabel* HistoryWindow::hiddenText(const char* name, short id)
{
    auto* label = new QLabel(lang::designText(id), this);
    label->setObjectName(QLatin1String(name));
    lang::markElement(label, lang::kLabel, id);
    label->hide();
    return label;
}

void HistoryWindow::open()
{
    // Reloaded on every opening, so entries recorded while the window was closed are listed.
    reload();
    show();
    raise();
    activateWindow();
    view_->setFocus(Qt::OtherFocusReason);
}

void HistoryWindow::reload()
{
    model_->setItems(history_.items());
    const QSignalBlocker quiet(keepNone_);
    keepNone_->setChecked(history_.keepsNone());
    // When the view has no current line, as after a model reset, the first row is made current so
    // that the keys work at once.
    if (model_->rowCount() > 0 && !view_->currentIndex().isValid())
        view_->setCurrentIndex(model_->index(0, 0));
    // Sent so the view reads the headings again, because the texts of the heading labels can
    // change after the model was set.
    model_->headerDataChanged(Qt::Horizontal, 0, HistoryModel::ColumnCount - 1);
}

void HistoryWindow::removeSelected()
{
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid())
        return;
    // The row number is kept to select the same place after reloading: removing row 4 of 5 leaves
    // 4 rows, and row min(4, 3) = 3, the new last one, becomes current.
    const int row = current.row();
    history_.remove(model_->item(row).key);
    reload();
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 0));
}

void HistoryWindow::clearAll()
{
    // An empty history clears without asking.
    if (model_->rowCount() == 0)
        return;
    const int answer = services_.messages->show(clearQuestion_->text(), QString(), platform::MessageIcon::Warning,
                                                platform::MessageButtons::YesNo);
    // Any answer other than Yes, the window's close button included, leaves the history as it was.
    if (answer != platform::kAnswerYes)
        return;
    history_.clear();
    reload();
}

} // namespace ui::words
