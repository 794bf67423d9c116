#pragma once

// The stock card's drill-down: the current item's price levels ("P"), its
// supplier links ("S") or its last purchase, check and sale dates in the
// chosen store ("L").

#include <QDialog>

class QFrame;
class QPushButton;

namespace ui {
class StripedGrid;
}

namespace enquiry {

class TdmStockCardEnq;

class TdlgStkCardPrice : public QDialog {
    Q_OBJECT
public:
    TdlgStkCardPrice(TdmStockCardEnq *module, QWidget *parent = nullptr);
    // The price and supplier lists are closed again: the next drill-down reads them anew.
    ~TdlgStkCardPrice() override;

    // Opens what the mode shows and sets the caption; an unknown mode shows nothing.
    void StartShow(const QString &mode);

    ui::StripedGrid *wwDBGrid1 = nullptr;  // price levels
    ui::StripedGrid *wwDBGrid2 = nullptr;  // supplier links
    QWidget *Panel1 = nullptr;             // last dates
    QFrame *Bevel1 = nullptr;
    QPushButton *BitBtn1 = nullptr;        // Close

private:
    TdmStockCardEnq *m_module;
};

}  // namespace enquiry
