#pragma once

// The small loading window of start-up and of long loops.

#include <QWidget>

class QLabel;

namespace app {

// The small borderless loading window shown while the program starts; long
// loops of other windows show their progress on an instance of their own.
class TfrmStartLoad : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStartLoad(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
};

// The program's loading window while start-up runs (else nullptr).
TfrmStartLoad *frmStartLoad();
void setFrmStartLoad(TfrmStartLoad *window);

}  // namespace app
