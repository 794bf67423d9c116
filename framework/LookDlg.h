#pragma once

// The lookup dialog component: enquiry screens call Execute to let the user
// pick a row of a dataset in the "Trimming Search Record" window, then read
// the chosen row with FieldValue.

#include "framework/LookDlgForm.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

namespace framework {

// The settings that both lookup components hand to the window.
struct LookupSettings {
    QPointer<data::Dataset> LookupTable;  // cleared when the dataset goes
    QStringList Selected;                 // "field<TAB>width<TAB>title[<TAB>flag]"
    QString Caption = QStringLiteral("Trimming Search Record");
    QString UserButton1Caption;
    QString UserButton2Caption;
    bool PartialSearch = true;  // kept only; the match buttons decide
    bool DefaultFocus = true;
    QString DefaultMatch = QStringLiteral("P");
    QString DefaultFieldSearch;
    QString RegistryID = QStringLiteral("LookupDialog");
    bool RegistryWrite = false;
    QString RegistryPath = QStringLiteral("Software\\Morvin");
    QString SetupIniID = QStringLiteral("LookupDialog");
    bool SetupIniWrite = false;
    QString SetupIniPath = QStringLiteral("Setup.Ini");
    TLookupDialogEvent OnUserButton1Click;
    TLookupDialogEvent OnUserButton2Click;
    TLookupDialogEvent OnInitDialog;
    TLookupDialogEvent OnCloseDialog;
};

// The row chosen last: upper-cased field names and the values in field
// order. Replaced on every choice and kept otherwise.
struct LookupResult {
    QStringList FieldNames;
    QVariantList Values;

    // The value of the field (any case); an invalid variant when no row was
    // chosen yet or the field is not among the kept ones.
    QVariant fieldValue(const QString &fieldName) const;
};

// Opens the dataset when closed and shows the window over it ("No Record
// Found !" when it has no rows). On OK keeps the current row in `result` and
// returns true. Afterwards a query gets its base SQL and open state back and
// stands again on the row kept in `result`.
bool ShowLookupDialog(const LookupSettings &settings, LookupResult &result);

// The properties shared by the dialog and the combo; each setter stores only
// a value that differs.
class LookupProperties {
public:
    virtual ~LookupProperties() = default;

    data::Dataset *LookupTable() const { return m_settings.LookupTable; }
    void setLookupTable(data::Dataset *dataset) { m_settings.LookupTable = dataset; }
    const QStringList &Selected() const { return m_settings.Selected; }
    void setSelected(const QStringList &lines) { store(m_settings.Selected, lines); }
    const QString &Caption() const { return m_settings.Caption; }
    void setCaption(const QString &text) { store(m_settings.Caption, text); }
    void setUserButton1Caption(const QString &text) { store(m_settings.UserButton1Caption, text); }
    void setUserButton2Caption(const QString &text) { store(m_settings.UserButton2Caption, text); }
    void setPartialSearch(bool on) { store(m_settings.PartialSearch, on); }
    void setDefaultFocus(bool on) { store(m_settings.DefaultFocus, on); }
    void SetDefaultMatch(const QString &match) { store(m_settings.DefaultMatch, match); }
    const QString &DefaultFieldSearch() const { return m_settings.DefaultFieldSearch; }
    void setDefaultFieldSearch(const QString &field) { store(m_settings.DefaultFieldSearch, field); }
    void setSetupIni(const QString &id, bool write, const QString &path);
    void setOnUserButton1Click(TLookupDialogEvent handler) { m_settings.OnUserButton1Click = std::move(handler); }
    void setOnUserButton2Click(TLookupDialogEvent handler) { m_settings.OnUserButton2Click = std::move(handler); }
    void setOnInitDialog(TLookupDialogEvent handler) { m_settings.OnInitDialog = std::move(handler); }
    void setOnCloseDialog(TLookupDialogEvent handler) { m_settings.OnCloseDialog = std::move(handler); }

    const QStringList &FieldNames() const { return m_result.FieldNames; }
    const QVariantList &Values() const { return m_result.Values; }
    QVariant FieldValue(const QString &fieldName) const { return m_result.fieldValue(fieldName); }

protected:
    template <typename T>
    static void store(T &member, const T &value)
    {
        if (!(member == value))
            member = value;
    }

    LookupSettings m_settings;
    LookupResult m_result;
};

class TLookupDialog : public QObject, public LookupProperties {
    Q_OBJECT
public:
    explicit TLookupDialog(QObject *owner = nullptr);

    // Without a lookup table: "No lookup table specified !" and false.
    bool Execute();
};

}  // namespace framework
