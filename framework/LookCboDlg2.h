#pragma once

// The lookup combo of the filter dialogs: a code edit whose drop-down opens
// the "Trimming Search Record" window over its lookup table; the chosen
// row's lookup field becomes the text. Optionally bound to a field of a
// dataset (data-aware).

#include "framework/LookDlg.h"
#include "platform/ui/DropDownEdit.h"

#include <functional>

namespace framework {

class TLookupComboDg;

using TLookupComboDgCloseUpEvent = std::function<void(TLookupComboDg *Sender, data::Dataset *FillTable, bool modified)>;

class TLookupComboDg : public ui::DropDownEdit, public LookupProperties {
    Q_OBJECT
public:
    explicit TLookupComboDg(QWidget *parent = nullptr);

    const QString &LookupField() const { return m_lookupField; }
    void setLookupField(const QString &field) { store(m_lookupField, field); }

    void setOnDropDown(std::function<void()> handler) { m_onDropDown = std::move(handler); }
    void setOnCloseUp(TLookupComboDgCloseUpEvent handler) { m_onCloseUp = std::move(handler); }
    // The change notification: every change of the text, and once per choice.
    void setOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

    // Data-aware option: the combo shows the field of the dataset's current
    // row and a choice is written to it.
    void setDataSource(data::Dataset *dataset);
    void setDataField(const QString &field);

    // 0 means no limit; on entering, 0 becomes the lookup field's size.
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length);

    // Typing into the combo drops its list down with the typed text as the
    // window's search characters (off by default: the text is typed).
    bool AutoDropDown() const { return m_autoDropDown; }
    void setAutoDropDown(bool on) { m_autoDropDown = on; }

    bool typed() const { return m_typed; }
    bool dropped() const { return m_dropped; }

    // The drop-down: opens the window and takes the chosen row's lookup
    // field. A non-empty `searchText` is put into the search characters.
    // True when a row was chosen.
    bool DropDown(const QString &searchText = {});

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool hasLookup() const { return LookupTable() && !m_lookupField.isEmpty(); }
    data::Field *boundField() const;
    void showBoundValue();
    void updateButton();

    QString m_lookupField;
    std::function<void()> m_onDropDown;
    std::function<void()> m_onChange;
    TLookupComboDgCloseUpEvent m_onCloseUp;
    QPointer<data::Dataset> m_dataSource;
    QString m_dataField;
    QMetaObject::Connection m_sourceCurrent, m_sourceOpened;
    bool m_autoDropDown = false;
    int m_maxLength = 0;
    bool m_typed = false;
    bool m_dropped = false;
    bool m_settingText = false;
};

}  // namespace framework
