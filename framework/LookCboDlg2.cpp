// The lookup combo of the filter dialogs: code edit, drop-down window and bound field.

#include "framework/LookCboDlg2.h"

#include "platform/core/Messages.h"

#include <QKeyEvent>
#include <memory>

namespace framework {

namespace {

// Ties a line edit to the modal search window and, optionally, to a dataset field. Text arrives by
// typing, from a chosen row or from the bound field, and m_typed and m_settingText tell these
// apart so that a change is announced correctly. DropDown is the centre: the button calls it, and
// so does keyPressEvent when auto drop-down is on. It runs the window, takes over the lookup
// field, writes the bound field and then reports the close-up.
const QString NoLookup = QStringLiteral("No lookup table/lookup field specified !");

// Leaves the caret after the text the first time the edit gets the focus,
// where a line edit would select it all: the user types on.
class CaretAtEndOnFocus : public QObject {
public:
    using QObject::QObject;
    // The filter sees the focus event before the edit does, so moving the caret at once would be
    // undone by the edit's own focus handling. The queued call runs after it, and deleteLater
    // makes this happen for one focus only.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto *edit = static_cast<QLineEdit *>(watched);
            QMetaObject::invokeMethod(edit, [edit] { edit->end(false); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

TLookupComboDg::TLookupComboDg(QWidget *parent) : ui::DropDownEdit(parent)
{
    QLineEdit::setMaxLength(32767);
    connect(this, &ui::DropDownEdit::dropDownRequested, this, [this] { platform::runHandler([this] { DropDown(); }); });
    // setText clears the modified flag and typing sets it, so isModified tells here whether the
    // user made the change.
    connect(this, &QLineEdit::textChanged, this, [this] {
        m_typed = isModified();
        if (!m_settingText && m_onChange)
            platform::runHandler(m_onChange);
    });
    updateButton();
}

data::Field *TLookupComboDg::boundField() const
{
    return m_dataSource && !m_dataField.isEmpty() ? m_dataSource->findField(m_dataField) : nullptr;
}

void TLookupComboDg::setDataSource(data::Dataset *dataset)
{
    if (m_dataSource == dataset)
        return;
    disconnect(m_sourceCurrent);
    disconnect(m_sourceOpened);
    m_dataSource = dataset;
    if (dataset) {
        m_sourceCurrent = connect(dataset, &data::Dataset::currentChanged, this, &TLookupComboDg::showBoundValue);
        m_sourceOpened = connect(dataset, &data::Dataset::opened, this, &TLookupComboDg::showBoundValue);
    }
    showBoundValue();
}

void TLookupComboDg::setDataField(const QString &field)
{
    if (m_dataField == field)
        return;
    m_dataField = field;
    showBoundValue();
}

// Signals are blocked so that moving through the dataset does not look like a change by the user.
// That also keeps the textChanged handler from running, which is why m_typed is cleared by hand.
void TLookupComboDg::showBoundValue()
{
    const data::Field *f = boundField();
    if (!f || isReadOnly())
        return;
    const QSignalBlocker block(this);
    setText(f->asString());
    m_typed = false;
}

void TLookupComboDg::setMaxLength(int length)
{
    // Negative lengths count as 0, and 0 gives the edit 32767, the usual limit of a line edit. A
    // limit shorter than the present text cuts it.
    m_maxLength = qMax(0, length);
    QLineEdit::setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

void TLookupComboDg::updateButton() { setButtonVisible(!isReadOnly()); }

// setReadOnly is not virtual, so the button follows the read-only state through this event.
void TLookupComboDg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ReadOnlyChange)
        updateButton();
    ui::DropDownEdit::changeEvent(event);
}

bool TLookupComboDg::DropDown(const QString &searchText)
{
    if (!hasLookup()) {
        platform::Messages::error(NoLookup);
        return false;
    }
    if (isReadOnly())
        return false;
    // Runs before the settings are copied, so the handler can still change columns or captions for
    // this very drop-down.
    if (m_onDropDown)
        m_onDropDown();
    m_dropped = true;
    update();
    // The mark is cleared however the close-up ends (a handler may raise).
    const std::unique_ptr<TLookupComboDg, void (*)(TLookupComboDg *)> closeUp(this, [](TLookupComboDg *combo) {
        combo->m_dropped = false;
        combo->update();
    });

    LookupSettings settings = m_settings;
    // Works on a copy of the settings, so the seed text lasts for one window. The caller's own
    // init event runs first and the seed is put in after it; it becomes a search only when the
    // user presses Enter.
    if (!searchText.isEmpty()) {
        settings.OnInitDialog = [init = m_settings.OnInitDialog, searchText](TfrmLookupDlg *window) {
            if (init)
                init(window);
            if (auto *chars = window->findChild<QLineEdit *>(QStringLiteral("edtSearchChr"))) {
                chars->setText(searchText);
                chars->installEventFilter(new CaretAtEndOnFocus(chars));
            }
        };
    }
    const bool chosen = ShowLookupDialog(settings, m_result);
    if (chosen) {
        // The flag keeps setText from raising the change notification, which is then raised once
        // below, even when the chosen code equals the old text.
        m_settingText = true;
        setText(m_result.fieldValue(m_lookupField).toString());
        m_settingText = false;
        m_typed = false;
        if (m_onChange)
            m_onChange();
    }
    setModified(chosen);
    data::Field *field = boundField();
    if (chosen && field) {
        // A failed write is shown but does not undo the choice: the text stays and the close-up
        // still reports it as chosen.
        try {
            field->setValue(text());
        } catch (const data::DatabaseError &e) {
            showDatabaseError(e);
        }
    }
    if (m_onCloseUp)
        m_onCloseUp(this, m_dataSource, chosen);

    // Puts the caret behind the last character that is not a blank: for "AB12" followed by two
    // blanks, end goes from 6 to 4.
    int end = int(text().size());
    while (end > 0 && text().at(end - 1).isSpace())
        --end;
    setCursorPosition(end);
    return chosen;
}

void TLookupComboDg::focusInEvent(QFocusEvent *event)
{
    // Only a limit of 0 is replaced, so one set by the caller or taken over earlier stays.
    if (hasLookup() && m_maxLength == 0 && LookupTable()->isOpen()) {
        if (const data::Field *f = LookupTable()->findField(m_lookupField); f && f->size() > 0)
            setMaxLength(f->size());
    }
    ui::DropDownEdit::focusInEvent(event);
}

void TLookupComboDg::focusOutEvent(QFocusEvent *event)
{
    ui::DropDownEdit::focusOutEvent(event);
    if (m_typed && !boundField() && !hasLookup()) {
        platform::Messages::error(NoLookup);
        return;  // the leave is not processed
    }
    if (isModified())
        selectAll();
}

void TLookupComboDg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        m_typed = false;
    const QString typedText = event->text();
    const bool printable = !typedText.isEmpty() && typedText.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Kept before the key is handled, for the way back. With "AB" in the box, typing C opens the
    // window with "ABC"; a cancel restores "AB" and the caret at 2. A lone blank trims to nothing
    // and opens the window without a seed.
    const QString before = text();
    const int caret = cursorPosition();
    ui::DropDownEdit::keyPressEvent(event);
    if (!m_autoDropDown || !printable || isReadOnly() || !m_typed)
        return;
    // The typed characters only seed the search: a cancelled window leaves
    // the box as it was, not holding a code that selects nothing.
    platform::runHandler([&] {
        if (!DropDown(text().trimmed()) && text() != before) {
            setText(before);
            setCursorPosition(caret);
        }
    });
}

}  // namespace framework
