#pragma once

// The one date box of the program: "dd/MM/yyyy" with a calendar drop-down.
// Entering the box by Tab or a click selects the whole date, and digits typed
// over any selection or at the cursor replace the whole date (Qt's edit would
// type into one section only and keep parts of the old date). Tab leaves the
// box rather than stepping through its sections; Up and Down still step the
// section under the cursor. Typed text that is no date is refused visibly:
// the box shows the date it keeps, marked, with the reason as its tool tip.

#include <QDateEdit>

namespace ui {

class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    explicit DateEdit(const QDate &date, QWidget *parent = nullptr);

    // True while typed text replaces the date and is not yet taken.
    bool isTypingOver() const { return m_typingOver; }
    // The typed text last refused as no date while the box is marked for it;
    // empty once the date changes or typing starts again.
    const QString &refusedText() const { return m_refused; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void stepBy(int steps) override;

private:
    void setUp();
    void showTyped();
    void takeTyped();
    void cancelTyped();
    void showKeptDate();
    void markRefused(const QString &typed);

    bool m_typingOver = false;
    bool m_selectOnRelease = false;  // a click gave the focus: select all once it ends
    QString m_typed;
    QString m_refused;
};

// The date that text typed over `shown` stands for: "d[/m[/yy[yy]]]" or
// "ddmmyyyy"; parts left out are taken from `shown`, a two-digit year is
// 20yy. Anything else, or a day that does not exist, gives an invalid QDate.
QDate typedDate(const QString &typed, const QDate &shown);

}  // namespace ui
