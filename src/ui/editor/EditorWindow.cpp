#include "ui/editor/EditorWindow.h"

#include "dictionary/session/DictionarySession.h"
#include "dictionary/session/RecordCursor.h"
#include "dictionary/session/RecordSource.h"
#include "lang/AccessibleNames.h"
#include "lang/Controls.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "platform/Services.h"
#include "ui/common/FormLayout.h"
#include "ui/common/Look.h"
#include "ui/common/RecordNavigation.h"
#include "ui/common/WindowScale.h"
#include "ui/common/BoundLineEdit.h"
#include "ui/editor/SaveRefusal.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace ui {
namespace {

using namespace lang::ids;
using dictionary::Field;
using dictionary::RecordSource;
using lang::TextId;

using namespace look;

const QString kButtonStyle = QStringLiteral(
    "QPushButton { background-color: rgb(255,192,128); color: black;"
    " border: 2px outset rgb(255,224,192); }"
    "QPushButton:pressed { background-color: rgb(240,172,104); border: 2px inset rgb(160,96,48); }"
    "QPushButton:disabled { background-color: rgb(232,200,168); }") + focusButtonRule();

} // namespace

EditorWindow::EditorWindow(const platform::Services& services, lang::Translator& translator,
                           dictionary::DictionarySession& session, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services), translator_(translator), session_(session)
{
    setObjectName(QStringLiteral("frmAdd"));
    setAttribute(Qt::WA_DeleteOnClose); // every close destroys the window
    lang::markWindow(this, editorTitle);
    setWindowTitle(lang::designText(editorTitle).trimmed());
    setFixedSize(kClientSize);
    setSizeGripEnabled(false);
    setFont(windowFont());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    setPalette(pal);
    setStyleSheet(focusMarkStyle());

    data1_ = &session_.editorCursor();
    connect(data1_, &dictionary::RecordCursor::failed, this, &EditorWindow::data1Error);

    buildControls();
    setTabOrder();
    navigation_ = std::make_unique<RecordNavigation>(*data1_, cmdPrevious_, cmdNext_);

    // The window sees every key first, so that Esc and F4 act wherever the
    // focus is.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    addScaleKeys(this);
    WindowScale::instance().attach(this);
}

EditorWindow::~EditorWindow()
{
    // The cursor outlives the window: a new entry never stored is dropped
    // with the window that was adding it.
    if (data1_->addNewPending())
        data1_->cancelUpdate();
}

void EditorWindow::buildControls()
{
    using Kind = FormControl::Kind;
    constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    // The frames first, so that they lie behind the controls of their areas.
    static constexpr FormControl kLayout[] = {
        {"Shape1", Kind::Frame, 240, 360, 5775, 1455},
        {"Shape2", Kind::Frame, 240, 1920, 5775, 2415},
        {"Shape3", Kind::Frame, 240, 4440, 5775, 855},
        {"Label4", Kind::Label, 360, 120, 3975, 255, lang::ids::find, nullptr, left},
        {"Label3", Kind::Label, 600, 600, 1215, 495, whatFind, nullptr, right},
        {"txtFind", Kind::LineEdit, 1920, 600, 3735, 285},
        {"cmdUni", Kind::CommandButton, 2400, 1080, 1575, 540, lang::ids::cmdUni, "flag-universal"},
        {"cmdCz", Kind::CommandButton, 4080, 1080, 1575, 540, lang::ids::cmdCz, "flag-cz"},
        // Named by the edit command after the dictionary open.
        {"lblUni", Kind::PlainLabel, 480, 2160, 1215, 255, foreignHeading, nullptr, right},
        {"txtEn", Kind::LineEdit, 1920, 2160, 3735, 285},
        {"Label2", Kind::Label, 480, 2640, 1215, 255, czechHeading, nullptr, right},
        {"txtCz", Kind::LineEdit, 1920, 2640, 3735, 285},
        {"Label5", Kind::Label, 480, 3120, 1215, 255, note, nullptr, right},
        {"txtNote", Kind::LineEdit, 1920, 3120, 3735, 285},
        {"cmdFirst", Kind::CommandButton, 1920, 3600, 855, 495, lang::ids::cmdFirst, "btn-first"},
        {"cmdPrevious", Kind::CommandButton, 2880, 3600, 855, 495, lang::ids::cmdPrevious, "btn-previous"},
        {"cmdNext", Kind::CommandButton, 3840, 3600, 855, 495, lang::ids::cmdNext, "btn-next"},
        {"cmdLast", Kind::CommandButton, 4800, 3600, 855, 495, lang::ids::cmdLast, "btn-last"},
        {"cmdAdd", Kind::CommandButton, 600, 4560, 1095, 615, lang::ids::cmdAdd, "btn-add"},
        {"cmdRemove", Kind::CommandButton, 1920, 4560, 1095, 615, lang::ids::cmdRemove, "btn-remove"},
        {"cmdUpdate", Kind::CommandButton, 3240, 4560, 1095, 615, lang::ids::cmdUpdate, "btn-update"},
        {"cmdCancel", Kind::CommandButton, 4560, 4560, 1095, 615, lang::ids::cmdCancel, "btn-cancel"},
        {"cmdExit", Kind::CommandButton, 2160, 5520, 2415, 615, lang::ids::cmdExit, "btn-close"},
        // Message texts, translated with the window and never shown.
        {"lblRemove", Kind::Label, 0, 6360, 2535, 255, lang::ids::lblRemove, nullptr, left},
        {"lblReply", Kind::Label, 360, 6360, 4695, 255, lang::ids::lblReply, nullptr, left},
        {"lblEmpty", Kind::Label, 0, 6360, 4695, 255, lang::ids::lblEmpty, nullptr, left},
        // Shown while the dictionary file is held by another program.
        {"lblBusy", Kind::Label, 240, 6165, 5775, 240, lang::ids::lblBusy, nullptr, left},
    };
    FormBuilder form(this, kButtonStyle, kMaxTyped);
    form.build(kLayout);

    QLabel* label4 = form.get<QLabel>("Label4");
    QFont bold = label4->font();
    bold.setBold(true);
    label4->setFont(bold);
    QPalette orange = label4->palette();
    orange.setColor(QPalette::WindowText, kOrange);
    label4->setPalette(orange);

    txtFind_ = form.get<QLineEdit>("txtFind");
    txtEn_ = form.get<QLineEdit>("txtEn");
    txtCz_ = form.get<QLineEdit>("txtCz");
    txtNote_ = form.get<QLineEdit>("txtNote");
    lblUni_ = form.get<QLabel>("lblUni");
    lang::setHeadings(txtFind_, {form.get<QLabel>("Label3")});
    lang::setHeadings(txtEn_, {lblUni_});
    lang::setHeadings(txtCz_, {form.get<QLabel>("Label2")});
    lang::setHeadings(txtNote_, {form.get<QLabel>("Label5")});
    bound_ = {new BoundLineEdit(txtEn_, *data1_, Field::Universal, kMaxTyped),
              new BoundLineEdit(txtCz_, *data1_, Field::Czech, kMaxTyped),
              new BoundLineEdit(txtNote_, *data1_, Field::Note, kMaxTyped)};

    cmdUni_ = form.get<QPushButton>("cmdUni");
    cmdCz_ = form.get<QPushButton>("cmdCz");
    cmdFirst_ = form.get<QPushButton>("cmdFirst");
    cmdPrevious_ = form.get<QPushButton>("cmdPrevious");
    cmdNext_ = form.get<QPushButton>("cmdNext");
    cmdLast_ = form.get<QPushButton>("cmdLast");
    cmdAdd_ = form.get<QPushButton>("cmdAdd");
    cmdRemove_ = form.get<QPushButton>("cmdRemove");
    cmdUpdate_ = form.get<QPushButton>("cmdUpdate");
    cmdCancel_ = form.get<QPushButton>("cmdCancel");
    cmdExit_ = form.get<QPushButton>("cmdExit");
    // The Close button has the window's face, not the orange of the others.
    cmdExit_->setStyleSheet(faceButtonStyle(palette().color(QPalette::Highlight)));

    lblRemove_ = form.get<QLabel>("lblRemove");
    lblReply_ = form.get<QLabel>("lblReply");
    lblEmpty_ = form.get<QLabel>("lblEmpty");
    lblRemove_->hide();
    lblReply_->hide();
    lblEmpty_->hide();
    lblBusy_ = form.get<QLabel>("lblBusy");
    lblBusy_->setWordWrap(false);
    lblBusy_->setVisible(data1_->busy());
    connect(data1_, &dictionary::RecordCursor::busyChanged, lblBusy_, &QLabel::setVisible);

    connect(cmdUni_, &QPushButton::clicked, this, [this] { find(false); });
    connect(cmdCz_, &QPushButton::clicked, this, [this] { find(true); });
    connect(cmdFirst_, &QPushButton::clicked, this, [this] {
        if (dataValidate())
            navigation_->first();
    });
    connect(cmdPrevious_, &QPushButton::clicked, this, [this] {
        if (dataValidate())
            navigation_->previous();
    });
    connect(cmdNext_, &QPushButton::clicked, this, [this] {
        if (dataValidate())
            navigation_->next();
    });
    connect(cmdLast_, &QPushButton::clicked, this, [this] {
        if (dataValidate())
            navigation_->last();
    });
    connect(cmdAdd_, &QPushButton::clicked, this, &EditorWindow::cmdAddClick);
    connect(cmdRemove_, &QPushButton::clicked, this, &EditorWindow::cmdRemoveClick);
    connect(cmdUpdate_, &QPushButton::clicked, this, &EditorWindow::cmdUpdateClick);
    connect(cmdCancel_, &QPushButton::clicked, this, &EditorWindow::cmdCancelClick);
    connect(cmdExit_, &QPushButton::clicked, this, &EditorWindow::cmdExitClick);
}

void EditorWindow::setTabOrder()
{
    // The Czech search button comes before the foreign one.
    const QList<QWidget*> order = {txtFind_,  cmdCz_,     cmdUni_,    txtEn_,     txtCz_,
                                   txtNote_,  cmdFirst_,  cmdPrevious_, cmdNext_, cmdLast_,
                                   cmdAdd_,   cmdRemove_, cmdUpdate_, cmdCancel_, cmdExit_};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool EditorWindow::load()
{
    if (!translator_.checkAndTranslate(this))
        return false;
    // The language files lead the title with blanks; the title bar shows
    // it without them.
    setWindowTitle(windowTitle().trimmed());
    showButtons();
    return true;
}

void EditorWindow::setBrowsing(bool browsing)
{
    cmdAdd_->setEnabled(browsing);
    cmdRemove_->setEnabled(browsing);
    cmdUpdate_->setEnabled(!browsing);
    cmdCancel_->setEnabled(!browsing);
    cmdFirst_->setEnabled(browsing);
    cmdPrevious_->setEnabled(browsing);
    cmdNext_->setEnabled(browsing);
    cmdLast_->setEnabled(browsing);
    txtFind_->setEnabled(browsing);
    cmdUni_->setEnabled(browsing);
    cmdCz_->setEnabled(browsing);
}

void EditorWindow::showButtons() { setBrowsing(true); }

int EditorWindow::ask(const QString& text) const
{
    return services_.messages->show(text, QString(), platform::MessageIcon::None,
                                    platform::MessageButtons::YesNo);
}

void EditorWindow::tell(const QString& text) const
{
    services_.messages->show(text, QString(), platform::MessageIcon::None, platform::MessageButtons::Ok);
}

bool EditorWindow::tellRefusal(const dictionary::CursorError& failure, bool removal)
{
    using dictionary::CursorError;
    if (failure.number == CursorError::EmptyEntry) {
        tell(lblEmpty_->text());
        return true;
    }
    tell(saveRefusedText(failure, removal ? RefusedChange::Removal : RefusedChange::Save));
    if (failure.number == CursorError::ChangedElsewhere) {
        // The rows shown here no longer match the file: show it as it is.
        data1_->refreshOrTell();
        showButtons();
        return false;
    }
    return true;
}

bool EditorWindow::dataValidate()
{
    const bool changed = std::any_of(bound_.begin(), bound_.end(),
                                     [](const BoundLineEdit* box) { return box->dataChanged(); });
    if (!changed)
        return true;
    if (ask(lblReply_->text()) != platform::kAnswerYes)
        return true; // the move that follows drops the edits
    if (const auto failure = data1_->update()) {
        // Nothing was stored: the move does not go on, so that what was
        // typed stays in the boxes to be put right or dropped by Cancel.
        tellRefusal(*failure, false);
        return false;
    }
    return true;
}

void EditorWindow::find(bool byCzech)
{
    const QString text = txtFind_->text();
    data1_->setRecordSource(text.trimmed().isEmpty()
                                ? RecordSource::allRows()
                                : RecordSource::beginningWith(byCzech ? Field::Czech : Field::Universal,
                                                              text.toStdString()));
    // A file that fails meanwhile (removed, damaged) is told; the entries
    // shown stay. A busy file shows lblBusy and is read again when it is free.
    data1_->refreshOrTell();
}

void EditorWindow::cmdAddClick()
{
    setBrowsing(false);
    data1_->addNew();
    txtEn_->setFocus();
}

void EditorWindow::cmdUpdateClick()
{
    if (const auto failure = data1_->update()) {
        // Nothing was stored. A new entry stays as typed, in the adding
        // state, to be put right and saved again or dropped by Cancel.
        if (tellRefusal(*failure, false) && data1_->addNewPending())
            return;
        showButtons();
        return;
    }
    data1_->moveLast(); // the stored entry; it is there after a good write
    showButtons();
}

void EditorWindow::cmdCancelClick()
{
    data1_->cancelUpdate();
    showButtons();
}

void EditorWindow::cmdRemoveClick()
{
    if (ask(lblRemove_->text()) != platform::kAnswerYes)
        return;
    if (const auto failure = data1_->deleteRow()) {
        // The file refused the removal: the entry stays, and stays shown
        // (or the file, changed elsewhere, is shown afresh).
        if (failure->number != dictionary::CursorError::NoCurrentRow
            && failure->number != dictionary::CursorError::NoDatabase) {
            tellRefusal(*failure, true);
            return;
        }
    }
    if (!data1_->eof())
        data1_->moveNext();
    else if (!data1_->bof())
        data1_->movePrevious();
    else
        data1_->moveFirst();
}

bool EditorWindow::offerSaveBeforeClose()
{
    // What was typed into a new entry or a shown one is not thrown away
    // unasked: the save question of a move comes first.
    const bool changed = std::any_of(bound_.begin(), bound_.end(),
                                     [](const BoundLineEdit* box) { return box->dataChanged(); });
    if (!changed)
        return true;
    if (ask(lblReply_->text()) != platform::kAnswerYes)
        return true; // closing drops the edits, as it always did
    if (const auto failure = data1_->update()) {
        // Nothing was stored: the window stays open with what was typed,
        // to be put right or dropped by Cancel (or by a change elsewhere,
        // shown afresh).
        tellRefusal(*failure, false);
        return false;
    }
    return true;
}

void EditorWindow::cmdExitClick()
{
    if (!offerSaveBeforeClose())
        return;
    closeOffered_ = true;
    // The main window shows what was changed here (a busy file as soon as
    // it is free).
    session_.showEditorChanges();
    close();
}

void EditorWindow::data1Error(const dictionary::CursorError& failure)
{
    tell(QString::fromStdString(failure.description));
    data1_->cancelUpdate();
}

bool EditorWindow::windowKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdExit_->click(); // the window's cancel button
        return true;
    }
    if (event->key() == Qt::Key_F4) { // whatever the shift state
        close();
        return true;
    }
    return false;
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && windowKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    if (windowKey(event))
        return;
    QDialog::keyPressEvent(event);
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    // The Close button has asked already; F4 and the close box ask here.
    if (!closeOffered_ && !offerSaveBeforeClose()) {
        event->ignore();
        return;
    }
    closeOffered_ = true;
    QDialog::closeEvent(event);
}

void EditorWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    txtFind_->setFocus();
}

} // namespace ui
