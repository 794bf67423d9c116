#pragma once

// The designer's drawing of one body (the main report or a subreport): its
// bands one below the other, each under a caption bar, with their
// components. The mouse selects (Ctrl adds), moves (also into another band),
// resizes by the corner
// handle, sets a band's height by its lower edge and places the component
// kind armed in the palette; the arrow keys move the selection by a
// hundredth of an inch, with Shift they resize it.

#include "platform/report/designer/DesignDocument.h"

#include <QGraphicsView>
#include <QHash>
#include <optional>

class QGraphicsRectItem;

namespace report::designer {

class BandView : public QGraphicsView {
    Q_OBJECT
public:
    explicit BandView(DesignDocument &doc, QWidget *parent = nullptr);

    QString body() const { return m_body; }
    void setBody(const QString &subreport);
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // The next click on a band places a component of this kind.
    void arm(std::optional<ComponentKind> kind) { m_armed = kind; }
    // Deletes the selection (Delete key and button); a subreport, with all
    // its bands, only after the user agrees.
    void deleteSelection();

    // Where things are drawn, in scene pixels (for tests and the mouse).
    QRectF bandArea(const BandRef &ref) const;
    QRectF componentArea(const QString &name) const;
    QStringList bandCaptions() const;
    QPointF toScene(const BandRef &ref, QPoint mils) const;

signals:
    void placed();  // the armed kind was placed

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    struct BandArea {
        BandRef ref;
        QRectF area;
    };

    void rebuild();
    double scale() const;  // pixels per mil
    const BandArea *bandAt(QPointF pos, bool withCaption) const;
    QString componentAt(QPointF pos) const;
    bool onHandle(const QString &name, QPointF pos) const;
    bool moveToOtherBand(QPointF drop, int dx, int dy);

    DesignDocument &m_doc;
    QString m_body;
    int m_zoom = 100;
    std::optional<ComponentKind> m_armed;
    QList<BandArea> m_bands;
    QHash<QString, QGraphicsRectItem *> m_items;  // lower-case name
    QStringList m_order;                          // drawing order, topmost last
    Drag m_drag = Drag::None;
    QPointF m_dragStart;
    BandRef m_dragBand;
};

}  // namespace report::designer
