// The screen preview: page view, navigation, zoom and printing.

#include "platform/report/PreviewWindow.h"

#include "platform/report/PagePainter.h"
#include "platform/report/Printing.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace report {

// Paints the current page at the window's zoom.
class PageView : public QWidget {
public:
    explicit PageView(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("pageView")); }

    // The page shown, decoded once: zooming and resizing redraw it as held.
    const Page &page() const { return m_page; }
    // Only stores the page; show() must follow to fit the widget to it and repaint.
    void setPage(Page page) { m_page = std::move(page); }

    void show(double dotsPerInch)
    {
        m_dpi = dotsPerInch;
        // Rounds up so that a fraction of a pixel at the right or bottom edge is not cut off.
        const QSize size(qCeil(m_page.size.width() * m_dpi / kMilsPerInch), qCeil(m_page.size.height() * m_dpi / kMilsPerInch));
        setFixedSize(size);
        // Two pages of equal size leave the widget's size unchanged, so the repaint has to be
        // asked for.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        paintPage(painter, m_page, m_dpi);
    }

private:
    Page m_page;
    double m_dpi = 96;
};

namespace {

// The order is relied on: zoomChosen() and the zoom setters treat index 0 as page width and 1 as
// whole page, and the rest are read as numbers.
const QStringList kZoomChoices = {QStringLiteral("Page Width"), QStringLiteral("Whole Page"), QStringLiteral("50%"),
                                  QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                                  QStringLiteral("200%")};

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Buttons in a dialog are auto-default otherwise, and Enter in the zoom or page box could then
    // press one of them.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

PreviewWindow::PreviewWindow(const PageList &pages, const QString &printerName, bool allowPrintToFile, QWidget *parent)
    : QDialog(parent), m_pages(pages), m_printerName(printerName), m_allowPrintToFile(allowPrintToFile)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(pages.documentName.isEmpty() ? QStringLiteral("Print Preview") : pages.documentName);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    auto *bar = new QHBoxLayout;
    auto *print = button(this, "btnPrint", QStringLiteral("Print"));
    auto *toFile = button(this, "btnPrintToFile", QStringLiteral("Print to File"));
    toFile->setVisible(allowPrintToFile);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    m_zoomBox->setEditable(true);
    m_zoomBox->addItems(kZoomChoices);
    m_first = button(this, "btnFirstPage", QStringLiteral("|<"));
    m_prior = button(this, "btnPriorPage", QStringLiteral("<"));
    m_pageEdit = new QSpinBox(this);
    m_pageEdit->setObjectName(QStringLiteral("spnPage"));
    // An empty list still gets the range 1 to 1, in line with gotoPage(), which never goes below
    // page 1.
    m_pageEdit->setRange(1, qMax(1, pageCount()));
    m_pageOf = new QLabel(QStringLiteral("of %1").arg(pageCount()), this);
    m_next = button(this, "btnNextPage", QStringLiteral(">"));
    m_last = button(this, "btnLastPage", QStringLiteral(">|"));
    auto *close = button(this, "btnClose", QStringLiteral("Close"));
    for (QWidget *w : std::initializer_list<QWidget *>{print, toFile, m_zoomBox, m_first, m_prior, m_pageEdit, m_pageOf,
                                                       m_next, m_last})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { gotoPage(1); });
    connect(m_prior, &QPushButton::clicked, this, [this] { gotoPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { gotoPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { gotoPage(pageCount()); });
    connect(m_pageEdit, &QSpinBox::valueChanged, this, [this](int page) { gotoPage(page); });
    // activated fires only on the user's choice, so the zoom setters can change the box without
    // being called again.
    connect(m_zoomBox, &QComboBox::activated, this, &PreviewWindow::zoomChosen);
    connect(print, &QPushButton::clicked, this, [this] { printPages(false); });
    connect(toFile, &QPushButton::clicked, this, [this] { printPages(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_zoomBox->setCurrentText(QStringLiteral("100%"));
    // Comes last because it uses the buttons, the page box and the view created above, and draws
    // the first page.
    gotoPage(1);
}

PreviewWindow::~PreviewWindow() = default;

int PreviewWindow::pageCount() const
{
    return int(m_pages.pages.size());
}

// Out-of-range numbers are clamped, so callers may pass the current page plus or minus one
// unchecked: with 5 pages, 9 goes to 5 and 0 to 1.
void PreviewWindow::gotoPage(int page)
{
    m_page = qBound(1, page, qMax(1, pageCount()));
    {
        // Setting the value would emit valueChanged, which is connected to this method.
        const QSignalBlocker block(m_pageEdit);
        m_pageEdit->setValue(m_page);
    }
    m_first->setEnabled(m_page > 1);
    m_prior->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < pageCount());
    m_last->setEnabled(m_page < pageCount());
    applyZoom();
}

// The view itself is the cache: a page is fetched only when its number differs from the held one,
// and 0 matches none. There must be at least one page, which the callers check. The reference
// shows another page's content after the next fetch.
const Page &PreviewWindow::decodedPage()
{
    if (m_heldPage != m_page) {
        m_view->setPage(m_pages.pages.at(m_page - 1));
        m_heldPage = m_page;
    }
    return m_view->page();
}

double PreviewWindow::dotsPerInch()
{
    if (pageCount() == 0)
        return logicalDpiX();
    const QSize size = decodedPage().size;
    // This is the viewport's size as if no scroll bars were shown, so the fitted zoom does not
    // depend on whether they are visible. The 24 pixels leave a margin around the page.
    const QSize room = m_scroll->maximumViewportSize() - QSize(24, 24);
    switch (m_zoom) {
    // Pixels available divided by the page's width in inches; the lower bounds keep a tiny window
    // from giving a zero or negative scale and an empty page from dividing by zero.
    case Zoom::PageWidth: return qMax(8.0, room.width() * double(kMilsPerInch) / qMax(1, size.width()));
    case Zoom::WholePage:
        // The smaller of the two ratios makes both sides fit.
        return qMax(8.0, qMin(room.width() * double(kMilsPerInch) / qMax(1, size.width()),
                              room.height() * double(kMilsPerInch) / qMax(1, size.height())));
    case Zoom::Percent: break;
    }
    // At a screen resolution of 96, 150 percent gives 144.
    return logicalDpiX() * m_percent / 100.0;
}

void PreviewWindow::applyZoom()
{
    // dotsPerInch() also brings the current page into the view, so it is up to date before show()
    // measures it.
    if (pageCount() > 0)
        m_view->show(dotsPerInch());
}

void PreviewWindow::setZoomPageWidth()
{
    m_zoom = Zoom::PageWidth;
    m_zoomBox->setCurrentIndex(0);
    applyZoom();
}

void PreviewWindow::setZoomWholePage()
{
    m_zoom = Zoom::WholePage;
    m_zoomBox->setCurrentIndex(1);
    applyZoom();
}

void PreviewWindow::setZoomPercent(int percent)
{
    m_zoom = Zoom::Percent;
    m_percent = qBound(10, percent, 800);
    // Shows the clamped value, so asking for 5 puts "10%" in the box.
    m_zoomBox->setCurrentText(QStringLiteral("%1%").arg(m_percent));
    applyZoom();
}

void PreviewWindow::maximiseAtPageWidth()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    // The window may reach its full size only later; in this mode resizeEvent() then fits the page
    // again.
    setZoomPageWidth();
}

void PreviewWindow::zoomChosen(int index)
{
    if (index == 0)
        return setZoomPageWidth();
    if (index == 1)
        return setZoomWholePage();
    // The box is editable, so the item may be typed text: "120 %" becomes 120, while text that is
    // not a whole number leaves the zoom as it was.
    QString text = m_zoomBox->itemText(index);
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    if (ok)
        setZoomPercent(percent);
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A percentage does not depend on the window's size; the two fitted modes do.
    if (m_zoom != Zoom::Percent)
        applyZoom();
}

void PreviewWindow::printPages(bool toFile)
{
    printWithDialog(m_pages, m_printerName, m_allowPrintToFile, toFile);
}

}  // namespace report
