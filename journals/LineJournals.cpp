// Restriction conditions, store choices and reference edits of the line journals.

#include "journals/LineJournals.h"

#include "session/CurrentUser.h"
#include "session/uni_Common.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/SqlText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace journals {

// Helpers for journals that list document lines: the condition for restricted users, the store
// choice, radio groups and reference edits. The prefix goes in front of each column name, so the
// same restriction works on an aliased table. chosenStores returns only with a usable choice, and
// checkedIndex relies on the order in which radioGroup creates its buttons.
QString lineRestrictionTerm(const session::UserRestriction &restriction, const QString &prefix)
{
    return restriction.sqlTerm({{prefix + QStringLiteral("S_Brand"), prefix + QStringLiteral("S_Category"),
                                 prefix + QStringLiteral("S_Group"), prefix + QStringLiteral("S_Department")},
                                prefix + QStringLiteral("S_Supplier")});
}

QString lineRestrictionTerm(const QString &prefix) { return lineRestrictionTerm(session::userRestriction(), prefix); }

framework::filter::StoreChoice chosenStores(const framework::filter::StoreBox &box, data::Dataset *regionStores)
{
    using namespace framework::filter;
    StoreChoice choice = box.choice();
    // The region's stores have to be filled in before storeChoiceError runs, because a region
    // without stores counts as an error.
    if (choice.scope == StoreScope::Region && regionStores)
        choice.regionStores = readRegionStores(*regionStores, choice.code);
    const QString error = storeChoiceError(choice);
    if (!error.isEmpty()) {
        platform::Messages::information(error);
        platform::abortSilently();
    }
    return choice;
}

QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &caption, const QStringList &items, int checked,
                      int columns)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    auto *grid = new QGridLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), box);
        button->setChecked(i == checked);
        // Fills row by row: with 2 columns, item 3 lands in row 1, column 1. `columns` must not be
        // 0.
        grid->addWidget(button, i / columns, i % columns);
    }
    return box;
}

int checkedIndex(const QGroupBox *box)
{
    // Children come back in creation order, which makes the position in this list the item index.
    const QList<QRadioButton *> buttons = box->findChildren<QRadioButton *>();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->isChecked())
            return i;
    return 0;
}

void padReferenceOnExit(QLineEdit *edit)
{
    // Passing the edit as context ends the connection with it, so the captured pointer can't
    // outlive the widget. "42" becomes "0000000042".
    QObject::connect(edit, &QLineEdit::editingFinished, edit,
                     [edit] { edit->setText(session::PadLeft(edit->text(), 10, QLatin1Char('0'))); });
}

}  // namespace journals
