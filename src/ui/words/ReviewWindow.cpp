/*
 * Runs a review round in a window. start fills the list and direction boxes, asks the Review
 * object for the chosen list's due entries and queues them, and showCurrent puts the queue's front
 * on screen. reveal or check show the answer and enable the grade buttons; grade stores the grade,
 * drops the entry from the front and shows the next. revealed_ orders these steps: checking works
 * only before the answer is shown, grading only after it. list_ keeps the chosen list id across
 * rounds, 0 meaning none.
 */
#include "ui/words/ReviewWindow.h"

#include "lang/Controls.h"
#include "lang/TextTable.h"
#include "userdata/UserDatabase.h"
#include "userdata/WordLists.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ui::words {

using namespace lang::ids;
using userdata::Grade;

ReviewWindow::ReviewWindow(userdata::UserDatabase& database, userdata::WordLists& lists, Speak speak, QWidget* parent)
    : QWidget(parent, Qt::Window), database_(database), store_(lists), review_(database), speak_(std::move(speak))
{
    setObjectName(QStringLiteral("frmReview"));
    lang::markWindow(this, frmReview);
    setWindowTitle(lang::designText(frmReview));

    // Texts held in hidden labels so that they are translated with the window; they are read when
    // needed, as format strings or as the direction names.
    foreignToCzech_ = hiddenText("lblForeignToCzech", lblForeignToCzech);
    czechToForeign_ = hiddenText("lblCzechToForeign", lblCzechToForeign);
    dueText_ = hiddenText("lblReviewDue", lblDueCount);
    rightText_ = hiddenText("lblRight", lblRight);
    wrongText_ = hiddenText("lblWrong", lblWrong);
    nothingText_ = hiddenText("lblNothingDue", lblNothingDue);

    const auto label = [this](const char* name, lang::TextId id) {
        auto* l = new QLabel(lang::designText(id), this);
        l->setObjectName(QLatin1String(name));
        lang::markElement(l, lang::kLabel, id);
        return l;
    };
    const auto button = [this](const char* name, lang::TextId id) {
        auto* b = new QPushButton(lang::designText(id), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        lang::markElement(b, lang::kOptionButton, id);
        return b;
    };

    lists_ = new QComboBox(this);
    lists_->setObjectName(QStringLiteral("cboReviewList"));
    direction_ = new QComboBox(this);
    direction_->setObjectName(QStringLiteral("cboDirection"));
    QLabel* listLabel = label("lblReviewList", lblReviewList);
    listLabel->setBuddy(lists_);
    QLabel* directionLabel = label("lblDirection", lblDirection);
    directionLabel->setBuddy(direction_);
    due_ = new QLabel(this);
    due_->setObjectName(QStringLiteral("lblDue"));

    question_ = new QLabel(this);
    question_->setObjectName(QStringLiteral("lblQuestion"));
    QFont big = question_->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    question_->setFont(big);
    question_->setAlignment(Qt::AlignCenter);
    question_->setWordWrap(true);
    question_->setTextFormat(Qt::PlainText);
    question_->setMinimumHeight(60);

    QLabel* typeLabel = label("lblTypeAnswer", lblTypeAnswer);
    typed_ = new QLineEdit(this);
    typed_->setObjectName(QStringLiteral("txtAnswer"));
    typed_->setMaxLength(70);
    typeLabel->setBuddy(typed_);
    reveal_ = button("cmdReveal", cmdReveal);

    answer_ = new QLabel(this);
    answer_->setObjectName(QStringLiteral("lblAnswer"));
    QFont medium = answer_->font();
    medium.setPointSizeF(medium.pointSizeF() * 1.4);
    answer_->setFont(medium);
    answer_->setAlignment(Qt::AlignCenter);
    answer_->setWordWrap(true);
    answer_->setTextFormat(Qt::PlainText);
    judged_ = new QLabel(this);
    judged_->setObjectName(QStringLiteral("lblJudged"));
    judged_->setAlignment(Qt::AlignCenter);
    judged_->setTextFormat(Qt::PlainText);

    // This order makes grades_ 0 to 3 Again, Hard, Good and Easy; the order array in the
    // connections below and the focus on grades_[2] in reveal rely on it.
    for (const auto& [name, id] : {std::pair{"cmdAgain", cmdAgain}, {"cmdHard", cmdHard}, {"cmdGood", cmdGood},
                                   {"cmdEasy", cmdEasy}})
        grades_.push_back(button(name, id));

    auto* top = new QHBoxLayout;
    top->addWidget(listLabel);
    top->addWidget(lists_, 1);
    top->addWidget(directionLabel);
    top->addWidget(direction_, 1);
    auto* typing = new QHBoxLayout;
    typing->addWidget(typeLabel);
    typing->addWidget(typed_, 1);
    typing->addWidget(reveal_);
    auto* gradeRow = new QHBoxLayout;
    for (QPushButton* b : grades_)
        gradeRow->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(due_);
    layout->addWidget(question_, 1);
    layout->addLayout(typing);
    layout->addWidget(answer_, 1);
    layout->addWidget(judged_);
    layout->addLayout(gradeRow);
    resize(560, 380);
    // Esc closes the window, as it does the editor.
    auto* closing = new QAction(this);
    closing->setShortcut(QKeySequence(Qt::Key_Escape));
    closing->setShortcutContext(Qt::WindowShortcut);
    addAction(closing);
    connect(closing, &QAction::triggered, this, &QWidget::close);

    connect(lists_, &QComboBox::activated, this, [this](int index) {
        // Each item's data is the list id set in fillBoxes; choosing a list starts a new round on
        // it and drops what was left of the queue.
        list_ = lists_->itemData(index).toLongLong();
        start();
    });
    // Changing direction shows the same front entry again from the other side: the queue stays,
    // but what was typed, revealed or judged is cleared.
    connect(direction_, &QComboBox::activated, this, [this] { showCurrent(); });
    connect(reveal_, &QPushButton::clicked, this, &ReviewWindow::reveal);
    connect(typed_, &QLineEdit::returnPressed, this, &ReviewWindow::check);
    const Grade order[] = {Grade::Again, Grade::Hard, Grade::Good, Grade::Easy};
    for (std::size_t i = 0; i < grades_.size(); ++i)
        connect(grades_[i], &QPushButton::clicked, this, [this, g = order[i]] { grade(g); });
    auto* hear = new QAction(this);
    hear->setShortcut(QKeySequence(Qt::Key_F5));
    hear->setShortcutContext(Qt::WindowShortcut);
    addAction(hear);
    connect(hear, &QAction::triggered, this, &ReviewWindow::speak);
}

QLabel* ReviewWindow::hiddenText(const char* name, short id)
{
    auto* label = new QLabel(lang::designText(id), this);
    label->setObjectName(QLatin1String(name));
    lang::markElement(label, lang::kLabel, id);
    label->hide();
    return label;
}

QPushButton* ReviewWindow::button(const char* name) const
{
    return findChild<QPushButton*>(QLatin1String(name));
}

void ReviewWindow::fillBoxes()
{
    const auto all = store_.lists();
    // If no list in the store has the id held in list_, it becomes the first list's id, or 0 when
    // the store has no lists.
    if (std::none_of(all.begin(), all.end(), [this](const auto& l) { return l.id == list_; }))
        list_ = all.empty() ? 0 : all.front().id;
    const QSignalBlocker quiet(lists_);
    lists_->clear();
    for (const userdata::WordList& l : all) {
        lists_->addItem(l.name, l.id);
        if (l.id == list_)
            lists_->setCurrentIndex(lists_->count() - 1);
    }
    // The directions in the language of the day.
    const int direction = std::max(0, direction_->currentIndex());
    const QSignalBlocker quietDirection(direction_);
    direction_->clear();
    direction_->addItem(foreignToCzech_->text());
    direction_->addItem(czechToForeign_->text());
    direction_->setCurrentIndex(direction);
}

void ReviewWindow::open(qint64 list)
{
    // 0 keeps the list chosen before; fillBoxes falls back to the first list if that one is gone.
    if (list != 0)
        list_ = list;
    start();
    show();
    raise();
    activateWindow();
    typed_->setFocus(Qt::OtherFocusReason);
}

void ReviewWindow::start()
{
    fillBoxes();
    // Each start drops what is left of the previous round, entries graded Again included, and
    // queues the due entries afresh in the order due returns them.
    queue_.clear();
    if (list_ != 0) {
        for (const userdata::EntryKey& key : review_.due(list_, database_.now()))
            queue_.push_back(key);
    }
    showCurrent();
}

userdata::EntryKey ReviewWindow::current() const
{
    return queue_.empty() ? userdata::EntryKey{} : queue_.front();
}

bool ReviewWindow::foreignAsked() const
{
    // Index 1 is Czech to foreign, so index 0 and an empty box (-1) both ask the foreign word.
    return direction_->currentIndex() != 1;
}

void ReviewWindow::showCurrent()
{
    revealed_ = false;
    typed_->clear();
    answer_->clear();
    judged_->clear();
    // The count is asked of due again rather than taken from the queue, so it can differ from
    // remaining().
    due_->setText(dueText_->text().arg(review_.due(list_, database_.now()).size()));
    const bool any = !queue_.empty();
    typed_->setEnabled(any);
    reveal_->setEnabled(any);
    for (QPushButton* b : grades_)
        b->setEnabled(false);
    if (!any) {
        question_->setText(nothingText_->text());
        return;
    }
    const userdata::EntryKey& key = queue_.front();
    question_->setText(foreignAsked() ? key.foreign : key.czech);
    question_->setAccessibleName(question_->text());
}

void ReviewWindow::reveal()
{
    if (queue_.empty())
        return;
    const userdata::EntryKey& key = queue_.front();
    QString text = foreignAsked() ? key.czech : key.foreign;
    // A note goes on a line of its own under the answer.
    if (!key.note.isEmpty())
        text += QLatin1Char('\n') + key.note;
    answer_->setText(text);
    answer_->setAccessibleName(text);
    revealed_ = true;
    for (QPushButton* b : grades_)
        b->setEnabled(true);
    grades_[2]->setFocus(Qt::OtherFocusReason); // good
}

void ReviewWindow::check()
{
    // Once the answer is shown, Return in the answer box does nothing, so a text typed after
    // reveal is not judged.
    if (queue_.empty() || revealed_)
        return;
    const userdata::EntryKey& key = queue_.front();
    // The expected answer is the side not asked; a wrong answer puts it into the wrong-answer
    // format.
    const QString expected = foreignAsked() ? key.czech : key.foreign;
    judged_->setText(userdata::answerMatches(typed_->text(), expected) ? rightText_->text()
                                                                      : wrongText_->text().arg(expected));
    judged_->setAccessibleName(judged_->text());
    // reveal also enables the grade buttons, so Return leads straight on to grading.
    reveal();
}

void ReviewWindow::grade(Grade grade)
{
    if (queue_.empty() || !revealed_)
        return;
    // Copied before pop_front, which destroys the front element a reference would point to.
    const userdata::EntryKey key = queue_.front();
    queue_.pop_front();
    // The entry goes back to the end only when the grade was stored and was Again; if storing
    // fails it leaves the round.
    if (review_.grade(key, grade, database_.now()) && grade == Grade::Again)
        queue_.push_back(key); // once more before the round ends
    emit graded();
    showCurrent();
}

void ReviewWindow::speak()
{
    // Nothing is spoken without an entry or without a speak function given at construction.
    if (queue_.empty() || !speak_)
        return;
    // The foreign word, unless it is the answer not shown yet.
    if (foreignAsked() || revealed_)
        speak_(queue_.front());
}

} // namespace ui::words
