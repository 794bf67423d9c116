// Moves a grown window back within its screen.

#include "platform/ui/ScreenFit.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

namespace ui {

// Pulls a window back onto its screen after it has grown. keepOnScreen hangs an event filter on
// the window as its child, the filter reacts to resizes that enlarge either side, and fittedFrame
// works out where the frame must go.
QRect fittedFrame(const QRect &frame, const QRect &area)
{
    QRect r = frame;
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    // Left and top come last so that they win for an oversized frame: 120 wide in an area from 0
    // to 99, it goes to left -20, then to 0, and is cut to 100.
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r.intersected(area);
}

namespace {

class ScreenFit final : public QObject {
public:
    explicit ScreenFit(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("screenFit"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            const QSize old = resize->oldSize();
            // Shrinking is ignored, so the cut made by fit() does not set it off again.
            if (m_window->isVisible() && (resize->size().height() > old.height() || resize->size().width() > old.width()))
                fit();
        }
        return false;
    }

private:
    void fit()
    {
        const QScreen *screen = m_window->screen();
        if (!screen)
            return;
        const QRect frame = m_window->frameGeometry();
        const QRect fitted = fittedFrame(frame, screen->availableGeometry());
        if (fitted == frame)
            return;
        if (fitted.topLeft() != frame.topLeft())
            m_window->move(fitted.topLeft());  // a window's position is its frame's
        // resize() takes the size without the frame, so just the excess is subtracted.
        if (fitted.size() != frame.size())
            m_window->resize(m_window->size() - (frame.size() - fitted.size()));
    }

    QWidget *m_window;
};

}  // namespace

void keepOnScreen(QWidget *window)
{
    if (window && !window->findChild<QObject *>(QStringLiteral("screenFit"), Qt::FindDirectChildrenOnly))
        new ScreenFit(window);
}

}  // namespace ui
