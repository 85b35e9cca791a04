#pragma once
// First, Previous, Next and Last over a record cursor, keeping cmdPrevious
// and cmdNext in step with the ends: a press that runs into the first entry
// disables cmdPrevious, one that runs into the last disables cmdNext, and
// any move away from an end enables its button again. Failing steps are
// passed over.

class QPushButton;

namespace dictionary {
class RecordCursor;
}

namespace ui {

class RecordNavigation {
public:
    RecordNavigation(dictionary::RecordCursor& cursor, QPushButton* cmdPrevious, QPushButton* cmdNext)
        : cursor_(cursor), previous_(cmdPrevious), next_(cmdNext)
    {
    }

    void first();
    void previous();
    void next();
    void last();

private:
    dictionary::RecordCursor& cursor_;
    QPushButton* previous_;
    QPushButton* next_;
};

} // namespace ui
