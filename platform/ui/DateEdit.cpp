// The one date box: whole-date typing over a selection or at the cursor.

#include "platform/ui/DateEdit.h"

#include <QColor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolTip>

#include <utility>

namespace ui {

QDate typedDate(const QString &typed, const QDate &shown)
{
    const QString text = typed.trimmed();
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,2})(?:/(\\d{1,2})(?:/(\\d{2}|\\d{4}))?)?/?$"));
    QRegularExpressionMatch m = packed.match(text);
    if (!m.hasMatch())
        m = parts.match(text);
    if (!m.hasMatch() || !shown.isValid())
        return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).isEmpty() ? shown.month() : m.captured(2).toInt();
    int year = shown.year();
    if (!m.captured(3).isEmpty()) {
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += 2000;
    }
    return QDate(year, month, day);  // invalid when the day or month does not exist
}

namespace {

// A whole date with its four-digit year: taken as soon as it is typed.
bool completeDate(const QString &typed)
{
    static const QRegularExpression whole(QStringLiteral("^(\\d{8}|\\d{1,2}/\\d{1,2}/\\d{4})$"));
    return whole.match(typed).hasMatch();
}

}  // namespace

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent) { setUp(); }

DateEdit::DateEdit(const QDate &date, QWidget *parent) : QDateEdit(date, parent) { setUp(); }

void DateEdit::setUp()
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
    connect(this, &QDateTimeEdit::dateChanged, this, [this] { markRefused({}); });
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool typable = text.size() == 1 && (text.at(0).isDigit() || text.at(0) == QLatin1Char('/'));
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!m_typingOver && typable && plain) {
        m_typingOver = true;
        m_typed.clear();
        markRefused({});
    }
    if (!m_typingOver) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        m_typed.chop(1);
        showTyped();
        return;
    case Qt::Key_Escape:
        cancelTyped();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        takeTyped();
        QDateEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (typable && plain && m_typed.size() < 10) {
        m_typed += text;
        showTyped();
        if (completeDate(m_typed))
            takeTyped();
    }
    event->accept();  // other keys are ignored while typing over
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);  // selects the day section only
    lineEdit()->selectAll();
    // The press that gave the focus puts the cursor where it was clicked after this.
    m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    m_selectOnRelease = false;
    takeTyped();
    QDateEdit::focusOutEvent(event);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && m_selectOnRelease) {
        m_selectOnRelease = false;
        if (!lineEdit()->hasSelectedText())  // a drag chose its own selection
            lineEdit()->selectAll();
    }
    return QDateEdit::eventFilter(watched, event);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the box: stepping to the month after a whole date was typed
    // sent the next date typed into the wrong place.
    takeTyped();
    return QWidget::focusNextPrevChild(next);
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    takeTyped();
    QDateEdit::mousePressEvent(event);
}

void DateEdit::stepBy(int steps)
{
    takeTyped();
    QDateEdit::stepBy(steps);
}

void DateEdit::showTyped()
{
    // The spin box would validate the text and put its own back: show the
    // typed text without telling it.
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(int(m_typed.size()));
}

void DateEdit::takeTyped()
{
    if (!m_typingOver)
        return;
    m_typingOver = false;
    const QString typed = std::exchange(m_typed, QString());
    const QDate date = typedDate(typed, this->date());
    if (date.isValid() && date >= minimumDate() && date <= maximumDate())
        setDate(date);
    else if (!typed.isEmpty())
        markRefused(typed);
    showKeptDate();
}

void DateEdit::cancelTyped()
{
    m_typed.clear();
    m_typingOver = false;
    showKeptDate();
}

void DateEdit::showKeptDate()
{
    // The edit's own parser still holds the typed text: a text set here
    // directly came back with the typed day ("31/02/2026" showed 31/12/2026
    // over 18/12/2026). Setting the date anew clears it and writes the date
    // kept; nothing is emitted, the date being the same.
    setDateTime(dateTime());
    lineEdit()->selectAll();  // typing again replaces the whole date again
}

void DateEdit::markRefused(const QString &typed)
{
    if (typed.isEmpty()) {
        if (m_refused.isEmpty())
            return;
        m_refused.clear();
        lineEdit()->setPalette(QPalette());  // the window's colours again
        setToolTip({});
        return;
    }
    m_refused = typed;
    QPalette marked = lineEdit()->palette();
    marked.setColor(QPalette::Base, QColor(0xff, 0xd7, 0xd7));
    marked.setColor(QPalette::Text, Qt::black);
    lineEdit()->setPalette(marked);
    setToolTip(QStringLiteral("'%1' is not a valid date").arg(typed));
    QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
}

}  // namespace ui
