// The borderless loading window shown while the program starts.

#include "app/frm_StartLoad.h"

#include "platform/core/CurrentInstance.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace app {

// The splash and frameless flags leave no title bar, so the window has no frame to drag or close
// it by.
TfrmStartLoad::TfrmStartLoad(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmStartLoad"));
    setFixedSize(105, 103);
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("LOADING"), this);
    caption->setAlignment(Qt::AlignCenter);
    // A busy bar stands for the animated picture.
    auto *animation = new QProgressBar(this);
    animation->setObjectName(QStringLiteral("Animation"));
    // Minimum and maximum both 0 put the bar in its busy state, which needs no value updates.
    animation->setRange(0, 0);
    animation->setTextVisible(false);
    Label1 = new QLabel(QStringLiteral("Loading"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    // The fixed width keeps the label from resizing when a caller changes its text.
    Label1->setFixedWidth(73);
    layout->addWidget(caption);
    layout->addWidget(animation);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    // Subtracting the window's own centre turns the screen centre into a top-left corner: on an
    // available area of 1920 by 1000 at 0,0 that is (959, 499) less (52, 51), so (907, 448).
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmStartLoad *frmStartLoad() { return platform::CurrentInstance<TfrmStartLoad>::get(); }

void setFrmStartLoad(TfrmStartLoad *window) { platform::CurrentInstance<TfrmStartLoad>::set(window); }

}  // namespace app
