#pragma once

// A text edit with a drop-down button: the base of the lookup combos. The
// button, Alt+Down and F4 ask for the drop-down; what drops down is the
// subclass's business.

#include <QLineEdit>

class QAction;

namespace ui {

class DropDownEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DropDownEdit(QWidget *parent = nullptr);

    QAction *dropDownAction() const { return m_button; }
    void setButtonVisible(bool visible);
    bool isButtonVisible() const;

signals:
    void dropDownRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAction *m_button;
};

}  // namespace ui
