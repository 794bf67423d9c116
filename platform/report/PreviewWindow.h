#pragma once

// The screen device: one page at a time with page navigation, zoom (page
// width, whole page, percent), print, print to file and close.

#include "platform/report/PageList.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace report {

class PageView;

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Percent };

    // `pages` must outlive the window.
    PreviewWindow(const PageList &pages, const QString &printerName, bool allowPrintToFile, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    int pageCount() const;
    int currentPage() const { return m_page; }  // 1-based
    void gotoPage(int page);

    Zoom zoomMode() const { return m_zoom; }
    int zoomPercent() const { return m_percent; }
    void setZoomPageWidth();
    void setZoomWholePage();
    void setZoomPercent(int percent);
    // What the dialogs' preview handlers ask for.
    void maximiseAtPageWidth();

    // Pixels per inch at which the page is drawn now.
    double dotsPerInch();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The current page, decoded when it changed.
    const Page &decodedPage();
    void applyZoom();
    void zoomChosen(int index);
    void printPages(bool toFile);

    const PageList &m_pages;
    QString m_printerName;
    bool m_allowPrintToFile;
    int m_page = 1;
    int m_heldPage = 0;  // the page the view holds decoded; 0: none
    Zoom m_zoom = Zoom::Percent;
    int m_percent = 100;
    QPushButton *m_first;
    QPushButton *m_prior;
    QPushButton *m_next;
    QPushButton *m_last;
    QSpinBox *m_pageEdit;
    QLabel *m_pageOf;
    QComboBox *m_zoomBox;
    QScrollArea *m_scroll;
    PageView *m_view;
};

}  // namespace report
