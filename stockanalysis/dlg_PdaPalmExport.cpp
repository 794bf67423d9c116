// The handheld export dialog.

#include "stockanalysis/dlg_PdaPalmExport.h"

#include "session/AppSettings.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "platform/core/DateFormat.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

namespace stockanalysis {

namespace {

// Runs the modal dialog that copies item codes and quantities from a caller's dataset into
// handheld files. ShowForStore or ShowForStores calls prepare, fills the controls, sets m_mode and
// blocks in the modal loop; Start then checks folder and template and branches on m_mode to
// exportOneFile or exportPerStore. Both paths gather rows through records and hand them to
// writePdaFile, which reports back through showProgress. The dataset is borrowed through m_rows,
// so it must outlive the modal call, and its cursor is moved by the export.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

TdlgPdaPalmExport::TdlgPdaPalmExport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPdaPalmExport"));
    setWindowTitle(QStringLiteral("Pda Palm Export"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems(pdaFileTypes());
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Label4 = named(new QLabel(this), "Label4");
    form->addRow(QStringLiteral("Export To : "), ComboBox1);
    form->addRow(QStringLiteral("Batch No : "), Edit1);
    form->addRow(QStringLiteral("File Name : "), Edit2);
    form->addRow(QStringLiteral("Template : "), Label4);
    layout->addLayout(form);
    ListBoxStore = named(new QListWidget(this), "ListBoxStore");
    // Stays hidden: it is just the store queue that ShowForStores fills and exportPerStore walks.
    ListBoxStore->hide();
    layout->addWidget(ListBoxStore);
    LabelStatus = named(new QLabel(this), "LabelStatus");
    layout->addWidget(LabelStatus);
    Gauge1 = named(new QProgressBar(this), "Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    layout->addWidget(Gauge1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = named(new QPushButton(QStringLiteral("Start"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("Close"), this), "BitBtn2");
    for (QPushButton *b : {BitBtn1, BitBtn2}) {
        // Without this, Enter in one of the edits could press Start, because QDialog treats its
        // push buttons as auto-default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    // FormCreate: the folders of PdaPalm.ini; a missing file gives empty folders.
    m_settings = readPdaPalmSettings(session::appSettings().AppDir);
    ListBoxStore->clear();
    LabelStatus->clear();

    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn2Click(); }); });
    // The filters pass focus loss of these two controls to eventFilter. The activated signal below
    // covers a type picked while the focus stays in the combo; Qt emits it for user choices, not
    // for setCurrentIndex.
    ComboBox1->installEventFilter(this);
    Edit1->installEventFilter(this);
    connect(ComboBox1, &QComboBox::activated, this, [this] { platform::runHandler([this] { ComboBox1Exit(); }); });
}

TdlgPdaPalmExport::~TdlgPdaPalmExport() = default;

bool TdlgPdaPalmExport::eventFilter(QObject *watched, QEvent *event)
{
    // The event still goes on to QDialog and is not swallowed, so the control finishes its own
    // focus handling.
    if (event->type() == QEvent::FocusOut && (watched == ComboBox1 || watched == Edit1))
        platform::runHandler([this] { ComboBox1Exit(); });
    return QDialog::eventFilter(watched, event);
}

// Must run before a Show method builds a file name, since that name needs both m_stamp and the
// combo index set here. The stamp is taken once per opening, so the names of one run share a date
// even when it passes midnight.
void TdlgPdaPalmExport::prepare()
{
    m_stamp = pdaDateStamp(platform::today());
    StatusBar1->showMessage(m_settings.targetFolder);
    ComboBox1->setCurrentIndex(m_settings.fileType);
    Label4->setText(platform::joinPath(m_settings.templateFolder, QStringLiteral("template.dbf")));
}

void TdlgPdaPalmExport::ShowForStore(const QString &store, const QString &source, data::Dataset *rows)
{
    prepare();
    m_rows = rows;
    m_source = source;
    Edit1->setText(store);
    Edit1->setToolTip(source);
    m_mode = QStringLiteral("1");
    // Built here directly, because the setCurrentIndex call in prepare does not emit activated and
    // so does not reach ComboBox1Exit.
    Edit2->setText(pdaOneFileName(m_settings.targetFolder, store, m_stamp, pdaExtension(ComboBox1->currentIndex())));
    platform::Modal::exec(this);
}

void TdlgPdaPalmExport::ShowForStores(const QStringList &stores, const QString &baseFilter, data::Dataset *rows)
{
    prepare();
    m_rows = rows;
    Edit1->setText(QStringLiteral("#") + m_stamp);
    m_mode = QStringLiteral("Store");
    // In this mode Edit2 holds a folder, not a file; exportPerStore combines it with each store
    // and the batch text of Edit1.
    Edit2->setText(m_settings.targetFolder);
    ListBoxStore->clear();
    ListBoxStore->addItems(stores);
    m_baseFilter = baseFilter;
    platform::Modal::exec(this);
}

// Rebuilds the file name from the store, the stamp and the chosen type, replacing whatever was
// typed into Edit2. In the per-store mode it returns early, because Edit2 is then the target
// folder and must stay one.
void TdlgPdaPalmExport::ComboBox1Exit()
{
    if (m_mode != u"1")
        return;
    Edit2->setText(pdaOneFileName(m_settings.targetFolder, Edit1->text(), m_stamp,
                                  pdaExtension(ComboBox1->currentIndex())));
}

void TdlgPdaPalmExport::showProgress(int written, int total)
{
    // The cast forces a floating division; with integers the gauge would sit at 0 until the last
    // record. For example 50 of 200 gives 25, and 1 of 3 gives 33. A total of zero shows 0 instead
    // of dividing by it.
    Gauge1->setValue(total > 0 ? int(std::lround(double(written) / total * 100.0)) : 0);
    // Lets the gauge and label repaint during the copy, which runs on the interface thread. It
    // also delivers clicks, which is why BitBtn1Click disables Start before it exports.
    QCoreApplication::processEvents();
}

// Reads the dataset from first to last under its current filter and leaves the cursor at the end,
// although the method is const. A null or closed dataset gives an empty list. The caller names the
// quantity field because the two modes read different ones.
std::vector<PdaRecord> TdlgPdaPalmExport::records(const QString &quantityField) const
{
    std::vector<PdaRecord> out;
    if (!m_rows || !m_rows->isOpen())
        return out;
    for (m_rows->first(); !m_rows->eof(); m_rows->next())
        out.push_back({m_rows->fieldByName(QStringLiteral("M_PLUCODE")).asString(),
                       pdaQuantity(m_rows->fieldByName(quantityField).asFloat())});
    return out;
}

// Both checks come before Start is disabled, so after either message the user can put the folder
// right and press Start again. abortSilently has to leave the handler, as no return follows it.
void TdlgPdaPalmExport::BitBtn1Click()
{
    if (!QFileInfo(m_settings.targetFolder).isDir()) {
        platform::Messages::error(QStringLiteral("Target Directory not found!\n\r\n\r") + m_settings.targetFolder);
        platform::abortSilently();
    }
    const QString templateFile = pdaTemplateFile(m_settings.templateFolder);
    if (!QFileInfo(templateFile).isFile()) {
        platform::Messages::error(QStringLiteral("Template File not found!\n\r\n\r") +
                                  platform::joinPath(m_settings.templateFolder, QStringLiteral("Template.DBF")));
        platform::abortSilently();
    }
    // Not enabled again in this class, which limits an opening to one export, even a failed one.
    BitBtn1->setEnabled(false);
    if (m_mode == u"Store")
        exportPerStore();
    else
        exportOneFile();
}

void TdlgPdaPalmExport::exportOneFile()
{
    const QString file = Edit2->text();
    // The rows are collected in full first, so the total for the gauge is known before writing
    // starts. An empty list is still passed to writePdaFile here, unlike in the per-store run.
    const std::vector<PdaRecord> rows = records(QStringLiteral("M_NormLevel"));
    if (m_source != u"SUPP")
        platform::Messages::plain(QString::number(rows.size()));
    LabelStatus->setText(QStringLiteral("[Status] copying ") + file);
    const int total = int(rows.size());
    try {
        writePdaFile(pdaTemplateFile(m_settings.templateFolder), file, rows,
                     [this, total](int written) { showProgress(written, total); });
    } catch (const PdaExportError &e) {
        LabelStatus->setText(QStringLiteral("[Status] failed ") + file);
        platform::Messages::error(QStringLiteral("Pda Palm Export Failed !\r\n") + QString::fromUtf8(e.what()));
        platform::abortSilently();
    }
    platform::Messages::plain(QStringLiteral("Pda Palm Export Complete!\n\r\n\rTotal Record : ") +
                              QString::number(total));
}

// Narrows the shared dataset to one store at a time and writes a file for each store that has
// rows; a store without rows is skipped silently. A PdaExportError is noted and the loop goes on,
// so the closing message can list failed and written files together.
void TdlgPdaPalmExport::exportPerStore()
{
    QString done;
    QStringList failed;
    const QString ext = pdaExtension(ComboBox1->currentIndex());
    for (int i = 0; i < ListBoxStore->count(); ++i) {
        const QString store = ListBoxStore->item(i)->text();
        const QString storeTerm = QStringLiteral("S_Store=") + data::quotedStr(store);
        if (m_rows) {
            // Filtering is switched off while the text changes and on again afterwards. With base
            // filter A=1 and store S1 the text becomes A=1 and S_Store='S1'; with an empty base it
            // is the store term alone.
            m_rows->setFiltered(false);
            m_rows->setFilter(m_baseFilter.isEmpty() ? storeTerm : m_baseFilter + QStringLiteral(" and ") + storeTerm);
            m_rows->setFiltered(true);
        }
        Gauge1->setValue(0);
        const std::vector<PdaRecord> rows = records(QStringLiteral("M_NormLevl"));
        if (!rows.empty()) {
            const QString file = pdaStoreFileName(Edit2->text(), store, Edit1->text(), ext);
            LabelStatus->setText(QStringLiteral("[Status] copying ") + file);
            const int total = int(rows.size());
            try {
                writePdaFile(pdaTemplateFile(m_settings.templateFolder), file, rows,
                             [this, total](int written) { showProgress(written, total); });
                // Reached only when writePdaFile returned normally, so a failed file does not
                // appear among the written ones.
                done += file + QStringLiteral("\n\r");
            } catch (const PdaExportError &e) {
                // This store's file failed; the others still go.
                failed << QString::fromUtf8(e.what());
                platform::Messages::plain(QString::fromUtf8(e.what()));
            }
        }
        QCoreApplication::processEvents();
    }
    // Gives the caller's dataset its base filter back in place of the last store's; filtering
    // stays off when that base is empty.
    if (m_rows) {
        m_rows->setFilter(m_baseFilter);
        m_rows->setFiltered(!m_baseFilter.isEmpty());
    }
    if (!failed.isEmpty())
        platform::Messages::error(QStringLiteral("Pda Palm Export Failed !\r\n") + failed.join(QStringLiteral("\r\n")) +
                                  (done.isEmpty() ? QString() : QStringLiteral("\r\n\r\nWritten:\r\n") + done));
    else
        platform::Messages::plain(QStringLiteral("Done!\n\r") + done);
}

// Keeps the file type for the next opening in the one-file mode only; a per-store run leaves the
// stored choice alone.
void TdlgPdaPalmExport::BitBtn2Click()
{
    // A file type that cannot be kept (a damaged PdaPalm.ini, named) still closes.
    if (m_mode == u"1")
        session::WriteSetting(pdaPalmIniPath(session::appSettings().AppDir), QStringLiteral("GENERAL"),
                              QStringLiteral("REORDER_EXTENSION"), QString::number(ComboBox1->currentIndex()));
    accept();
}

}  // namespace stockanalysis
