#pragma once
// What a screen reader sees of a word list: a list of words, each line an
// item named by its word. (Qt shows a table view as a table, with a cell
// for each of its hidden row headers: "1", "2", … between the words.)
// Lines are made as they are asked for and forgotten when the list is
// filled again.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QObject>
#include <QPointer>

class QAbstractItemView;

namespace ui {

// The lines of one list that a screen reader has asked for, by row.
class WordListLines : public QObject {
public:
    explicit WordListLines(QAbstractItemView* view);
    ~WordListLines() override;
    QAccessibleInterface* line(int row);
    void forget();

private:
    QAbstractItemView* view_;
    QHash<int, QAccessible::Id> lines_;
};

class WordListAccessible : public QAccessibleWidget {
public:
    explicit WordListAccessible(QAbstractItemView* view);

    // Makes every WordListView show itself as this (once per program).
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    QAbstractItemView* view() const;
    WordListLines* lines() const;
};

// One line of a word list.
class WordListLine : public QAccessibleInterface {
public:
    WordListLine(QAbstractItemView* view, int row) : view_(view), row_(row) {}

    int row() const { return row_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    QPointer<QAbstractItemView> view_;
    int row_;
};

} // namespace ui
