// A text edit with a drop-down button, the base of the lookup combos.

#include "platform/ui/DropDownEdit.h"

#include "platform/ui/StandardIcon.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

namespace ui {

// Turns a click on the trailing arrow, Alt+Down or plain F4 into one signal, dropDownRequested,
// and leaves opening a list to whoever connects to it.
DropDownEdit::DropDownEdit(QWidget *parent) : QLineEdit(parent)
{
    m_button = addAction(standardIcon(this, QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_button->setObjectName(QStringLiteral("dropDownButton"));
    connect(m_button, &QAction::triggered, this, &DropDownEdit::dropDownRequested);
}

void DropDownEdit::setButtonVisible(bool visible) { m_button->setVisible(visible); }

bool DropDownEdit::isButtonVisible() const { return m_button->isVisible(); }

void DropDownEdit::keyPressEvent(QKeyEvent *event)
{
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier);
    // Alt+Down still counts when further modifiers are held, but F4 must come alone, so Alt+F4
    // goes on to QLineEdit's own handling.
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        event->accept();
        emit dropDownRequested();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace ui
