// The enquiry windows' record navigator.

#include "enquiry/frame/NavigationBar.h"

#include "enquiry/frame/EnquiryTexts.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"

#include <QBoxLayout>
#include <QDialog>
#include <QToolButton>

namespace enquiry {

namespace {

// Builds the eight-button navigator and carries out its clicks. addNavigationButtons pairs each
// caption, glyph and action with the object name at the same index, and each click runs its action
// through platform::runHandler. The four moving buttons go through move, which asks
// navigationMoves first; Save and Restore share the caller's bookmark string.
void move(data::Dataset *records, NavMove m)
{
    if (!records || !navigationMoves(m, records->bof(), records->eof()))
        return;
    switch (m) {
    case NavMove::First: records->first(); break;
    case NavMove::Prior: records->prior(); break;
    case NavMove::Next: records->next(); break;
    case NavMove::Last: records->last(); break;
    }
}

}  // namespace

// The icon comes from the parent's style, so parent must not be null.
QToolButton *navButton(QWidget *parent, const char *name, const QString &caption, QStyle::StandardPixmap glyph)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setIcon(parent->style()->standardIcon(glyph));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(56);
    return b;
}

QList<QToolButton *> addNavigationButtons(QDialog *window, QWidget *bar, QBoxLayout *row, const NavigationBar &nav)
{
    // Copied out of nav because the lambdas outlive this call, while nav may be a temporary. The
    // string behind bookmark is not copied and must live as long as the buttons can be clicked.
    const auto records = nav.records;
    QString *bookmark = nav.bookmark;
    const struct {
        const char *caption;
        QStyle::StandardPixmap glyph;
        std::function<void()> run;
    } buttons[] = {
        {"First", QStyle::SP_MediaSkipBackward, [records] { move(records(), NavMove::First); }},
        {"Prior", QStyle::SP_MediaSeekBackward, [records] { move(records(), NavMove::Prior); }},
        {"Next", QStyle::SP_MediaSeekForward, [records] { move(records(), NavMove::Next); }},
        {"Last", QStyle::SP_MediaSkipForward, [records] { move(records(), NavMove::Last); }},
        {"Save", QStyle::SP_DialogSaveButton, [records, bookmark] { *bookmark = records()->bookmark(); }},
        {"Restore", QStyle::SP_BrowserReload,
         [records, bookmark] {
             if (!bookmark->trimmed().isEmpty())
                 records()->gotoBookmark(*bookmark);
         }},
        {"Search", QStyle::SP_FileDialogContentsView, nav.search},
        {"Close", QStyle::SP_DialogCloseButton, [window] { window->close(); }},
    };
    QList<QToolButton *> made;
    // The count ties three things together: the names array, the table above and the order in
    // which callers unpack the returned list. A new button changes all of them.
    for (int i = 0; i < 8; ++i) {
        QToolButton *b = navButton(bar, nav.names[size_t(i)], QLatin1String(buttons[i].caption), buttons[i].glyph);
        // With window as the context object, the connection ends when the window is destroyed.
        QObject::connect(b, &QToolButton::clicked, window, [run = buttons[i].run] { platform::runHandler(run); });
        row->addWidget(b);
        made << b;
    }
    return made;
}

}  // namespace enquiry
