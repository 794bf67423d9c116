#pragma once

// Closes a window that frees itself when closed, and frees it at once with
// its module and connections, so the next step of a test finds it gone.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace testing_support {

inline void closeWindow(QWidget *window)
{
    if (window)
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace testing_support
