// The designer's drawing of one body's bands and components, and its mouse and keys.

#include "platform/report/designer/BandView.h"

#include "platform/core/Messages.h"
#include "platform/report/PagePainter.h"
#include "platform/report/designer/ComponentDrawing.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace report::designer {

namespace {

// Shows the bands of one body of the design document as captioned strips in a graphics scene, and
// turns mouse and keys into calls on that document. The document holds the state: its signals make
// rebuild throw the scene away and draw it anew, along with the lists of band areas and outlines
// that the hit tests read. A press picks the kind of drag, moving previews it for components, and
// the release applies it. Pointers into the scene or the band list therefore must not be used
// after a call that changes the document.
constexpr double kCaptionHeight = 18;  // pixels
constexpr double kHandle = 6;          // pixels
constexpr double kScreenDpi = 96;

// A component drawn by the page painter, as it prints, at the view's scale.
class DrawnComponent final : public QGraphicsItem {
public:
    // The resolution already includes the zoom: at 200% it is 192, which doubles the drawing.
    DrawnComponent(Page page, double dotsPerInch, QGraphicsItem *parent)
        : QGraphicsItem(parent), m_page(std::move(page)), m_dotsPerInch(dotsPerInch)
    {
    }
    QRectF boundingRect() const override
    {
        // Pens of lines and shapes may reach past the box.
        return QRectF(QPointF(), QSizeF(m_page.size) * m_dotsPerInch / kMilsPerInch).adjusted(-4, -4, 4, 4);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        paintPage(*painter, m_page, m_dotsPerInch);
    }

private:
    Page m_page;
    double m_dotsPerInch;
};

}  // namespace

BandView::BandView(DesignDocument &doc, QWidget *parent) : QGraphicsView(parent), m_doc(doc)
{
    setScene(new QGraphicsScene(this));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_doc, &DesignDocument::changed, this, &BandView::rebuild);
    // A new selection also needs a redraw, because outline colours, handles and the current band's
    // caption are fixed when they are drawn.
    connect(&m_doc, &DesignDocument::selectionChanged, this, &BandView::rebuild);
    rebuild();
}

void BandView::setBody(const QString &subreport)
{
    // A name the document does not know falls back to the empty one.
    m_body = m_doc.body(subreport) ? subreport : QString();
    rebuild();
}

void BandView::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 25, 400);
    rebuild();
}

double BandView::scale() const
{
    // Pixels per mil: 0.096 at 100%, so an inch of 1000 mils takes 96 pixels.
    return kScreenDpi / kMilsPerInch * m_zoom / 100.0;
}

QPointF BandView::toScene(const BandRef &ref, QPoint mils) const
{
    // For a band that is not drawn the area is empty, and the result counts from the scene's
    // origin.
    return bandArea(ref).topLeft() + QPointF(mils) * scale();
}

QRectF BandView::bandArea(const BandRef &ref) const
{
    for (const BandArea &b : m_bands) {
        if (b.ref == ref)
            return b.area;
    }
    return {};
}

QRectF BandView::componentArea(const QString &name) const
{
    // Keys are lower case, so names match in any case. The rectangle includes the outline's pen,
    // and it follows the item while a drag shifts it.
    QGraphicsRectItem *item = m_items.value(name.toLower());
    return item ? item->sceneBoundingRect() : QRectF();
}

QStringList BandView::bandCaptions() const
{
    QStringList captions;
    for (const BandArea &b : m_bands)
        captions.append(m_doc.bandCaption(b.ref));
    return captions;
}

void BandView::rebuild()
{
    // The change that led here may have removed the body on show.
    if (!m_doc.body(m_body))
        m_body.clear();
    // This deletes the items, so the pointers in m_items are dead until that map is cleared below.
    scene()->clear();
    m_bands.clear();
    m_items.clear();
    m_order.clear();
    const double width = m_doc.pageWidth() * scale();
    const auto current = m_doc.currentBand();
    const QStringList selection = m_doc.selection();
    double y = 0;
    for (const BandRef &ref : m_doc.bands(m_body)) {
        const Band &band = *m_doc.band(ref);
        auto *bar = scene()->addRect(0, y, width, kCaptionHeight, QPen(Qt::gray),
                                     current == ref ? QColor(200, 215, 240) : QColor(230, 230, 230));
        auto *caption = new QGraphicsSimpleTextItem(m_doc.bandCaption(ref), bar);
        caption->setPos(4, y + 2);
        y += kCaptionHeight;
        // At least one pixel high, so that a band of height 0 still has an area that can be hit.
        const QRectF area(0, y, width, std::max(1.0, band.height * scale()));
        scene()->addRect(area, QPen(Qt::lightGray), Qt::white);
        m_bands.append({ref, area});
        for (const auto &c : band.components) {
            const bool isSelected = selection.contains(c->name, Qt::CaseInsensitive);
            // In scene coordinates, with the item itself left at position (0, 0); mouseMoveEvent
            // relies on this. The minimum of 2 pixels keeps a component without width or height
            // visible.
            QRectF r(area.topLeft() + QPointF(c->left, c->top) * scale(),
                     QSizeF(std::max(2.0, c->width * scale()), std::max(2.0, c->height * scale())));
            // A faint outline shows where a component is; its drawing is what prints.
            auto *item = scene()->addRect(r, QPen(isSelected ? QColor(Qt::blue) : QColor(190, 190, 190),
                                                  isSelected ? 2 : 1, c->visible ? Qt::SolidLine : Qt::DotLine));
            // A child of the outline, so it moves along in a drag. It draws from its own origin
            // and therefore needs the position set below.
            auto *drawn = new DrawnComponent(componentDrawing(*c), kScreenDpi * m_zoom / 100.0, item);
            drawn->setPos(r.topLeft());
            if (isSelected)
                scene()->addRect(r.right() - kHandle, r.bottom() - kHandle, kHandle, kHandle, QPen(Qt::blue), Qt::blue)
                    ->setParentItem(item);
            m_items.insert(c->name.toLower(), item);
            // Drawing order: later components lie on top, and componentAt reads the list backwards
            // to find the topmost first.
            m_order.append(c->name);
        }
        y = area.bottom();
    }
    scene()->setSceneRect(0, 0, width + 20, y + 20);
}

// The result points into m_bands and is dead after the next rebuild. With the caption, the area
// reaches 18 pixels further up.
const BandView::BandArea *BandView::bandAt(QPointF pos, bool withCaption) const
{
    for (const BandArea &b : m_bands) {
        const QRectF r = withCaption ? b.area.adjusted(0, -kCaptionHeight, 0, 0) : b.area;
        if (r.contains(pos))
            return &b;
    }
    return nullptr;
}

QString BandView::componentAt(QPointF pos) const
{
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it) {
        if (componentArea(*it).adjusted(-2, -2, 2, 2).contains(pos))
            return *it;
    }
    return {};
}

bool BandView::onHandle(const QString &name, QPointF pos) const
{
    const QRectF r = componentArea(name);
    // Two pixels of slack around the handle make a target of 10 by 10 pixels.
    return QRectF(r.right() - kHandle - 2, r.bottom() - kHandle - 2, kHandle + 4, kHandle + 4).contains(pos);
}

void BandView::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = mapToScene(event->position().toPoint());
    m_dragStart = pos;
    m_drag = Drag::None;
    platform::runHandler([&] {
        // A component waits to be placed. A click outside the band areas, captions included,
        // changes nothing and leaves it armed.
        if (m_armed) {
            if (const BandArea *b = bandAt(pos, false)) {
                // Copied: every document signal rebuilds the drawing.
                const BandRef ref = b->ref;
                // Worked out before the first call on the document, since b points into the band
                // list. At 100%, 48 pixels from the left edge give 500 mils.
                const QPointF mils = (pos - b->area.topLeft()) / scale();
                m_doc.setCurrentBand(ref);
                m_doc.addComponent(*m_armed, ref, mils.toPoint());
                m_armed.reset();
                emit placed();
            }
            return;
        }
        const QStringList selection = m_doc.selection();
        // Handles go before components, so a selected component can be resized even where another
        // one covers its corner.
        for (const QString &name : selection) {
            if (onHandle(name, pos)) {
                m_drag = Drag::Resize;
                return;
            }
        }
        const QString hit = componentAt(pos);
        if (!hit.isEmpty()) {
            m_doc.setCurrentBand(m_doc.bandOf(hit));
            if (event->modifiers() & Qt::ControlModifier) {
                QStringList next = selection;
                if (next.contains(hit, Qt::CaseInsensitive))
                    next.removeIf([&](const QString &n) { return n.compare(hit, Qt::CaseInsensitive) == 0; });
                else
                    next.append(hit);
                m_doc.select(next);
            } else if (!selection.contains(hit, Qt::CaseInsensitive)) {
                m_doc.select({hit});
            }
            m_drag = Drag::Move;
            return;
        }
        // Reached only when no component was hit. A press within 3 pixels of a band's lower edge
        // starts a height drag, and still clears the selection below.
        for (const BandArea &b : m_bands) {
            if (std::abs(pos.y() - b.area.bottom()) <= 3 && pos.x() <= b.area.right()) {
                m_drag = Drag::BandHeight;
                m_dragBand = b.ref;
                break;
            }
        }
        m_doc.select({});
        // Looked up after select, whose signal may have rebuilt the band list.
        const BandArea *b = bandAt(pos, true);
        m_doc.setCurrentBand(b ? std::optional<BandRef>(b->ref) : std::nullopt);
    });
}

void BandView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag != Drag::Move || !(event->buttons() & Qt::LeftButton))
        return;
    // Shows the move while dragging; the document changes on release.
    const QPointF delta = mapToScene(event->position().toPoint()) - m_dragStart;
    for (const QString &name : m_doc.selection()) {
        // The position is the whole distance from the press, not a step added to the last one; (0,
        // 0) is where the component was drawn. A selected component that is not in this view has
        // no item and is skipped.
        if (QGraphicsRectItem *item = m_items.value(name.toLower()))
            item->setPos(delta);
    }
}

void BandView::mouseReleaseEvent(QMouseEvent *event)
{
    // Reset before anything else, so that each drag is applied at most once, even if a handler
    // fails.
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (event->button() != Qt::LeftButton || drag == Drag::None)
        return;
    const QPointF delta = (mapToScene(event->position().toPoint()) - m_dragStart) / scale();
    const int dx = qRound(delta.x());
    const int dy = qRound(delta.y());
    if (dx == 0 && dy == 0) {
        // Nothing to apply; drawing from the document puts back outlines the preview may have
        // shifted.
        rebuild();
        return;
    }
    platform::runHandler([&] {
        // Tried first: it declines when the drop is on the same band or on none, and the plain
        // move below then applies.
        if (drag == Drag::Move && moveToOtherBand(mapToScene(event->position().toPoint()), dx, dy))
            return;
        if (drag == Drag::Move)
            m_doc.moveSelection(dx, dy);
        else if (drag == Drag::Resize)
            m_doc.resizeSelection(dx, dy);
        else if (Band *band = m_doc.band(m_dragBand))
            m_doc.setBandHeight(m_dragBand, band->height + dy);
    });
}

void BandView::deleteSelection()
{
    QStringList subreports;
    for (const QString &name : m_doc.selection()) {
        const Component *c = m_doc.component(name);
        if (c && c->kind() == ComponentKind::SubReport)
            subreports << c->name;
    }
    // One question covers all selected subreports. A refusal keeps the whole selection, other
    // components too; without a subreport nothing is asked.
    if (!subreports.isEmpty() &&
        !platform::Messages::confirm(
            QStringLiteral("Delete the subreport \"%1\" with all its bands and components?").arg(subreports.join(QStringLiteral(", ")))))
        return;
    m_doc.deleteSelection();
}

// A selection dropped on another band moves into it: the first selected
// component lands where it was dropped, the others keep their distance.
bool BandView::moveToOtherBand(QPointF drop, int dx, int dy)
{
    const QStringList selection = m_doc.selection();
    const BandArea *target = bandAt(drop, true);
    const auto from = selection.isEmpty() ? std::nullopt : m_doc.bandOf(selection.front());
    if (!target || !from || target->ref == *from)
        return false;
    const BandRef to = target->ref;
    const Component *first = m_doc.component(selection.front());
    const QRectF source = bandArea(*from);
    const QRectF landing = bandArea(to);
    // The component's top in the target band, from the scene distance moved.
    const int top = qRound((source.top() - landing.top()) / scale()) + first->top + dy;
    // The vertical shift is relative to the first component's old top. If the source area starts
    // 96 pixels above the target at 100%, that is -1000 mils; with an old top of 200 and a drag of
    // 1100, the new top is 300 and the shift 100.
    m_doc.moveSelectionToBand(to, dx, top - first->top);
    return true;
}

void BandView::keyPressEvent(QKeyEvent *event)
{
    constexpr int kStep = 10;  // a hundredth of an inch
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -kStep; break;
    case Qt::Key_Right: dx = kStep; break;
    case Qt::Key_Up: dy = -kStep; break;
    case Qt::Key_Down: dy = kStep; break;
    case Qt::Key_Delete: platform::runHandler([this] { deleteSelection(); }); return;
    default: QGraphicsView::keyPressEvent(event); return;
    }
    // Without a selection the arrow keys end here and do not scroll the view.
    if (m_doc.selection().isEmpty())
        return;
    platform::runHandler([&] {
        if (event->modifiers() & Qt::ShiftModifier)
            m_doc.resizeSelection(dx, dy, true);
        else
            m_doc.moveSelection(dx, dy, true);
    });
}

}  // namespace report::designer
