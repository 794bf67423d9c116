#pragma once

// A report as the dialogs drive it: load a template, look components up by
// name and set them, register pipelines and handlers by name, choose the
// device, then print (preview on screen, or the printer through the print
// dialog). Names the template and the dialog do not share are reported as
// logged warnings (warnings()), never a crash.

#include "platform/report/Model.h"
#include "platform/report/Renderer.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

namespace report {

class Pipeline;
class PreviewWindow;

enum class Device { Screen, Printer };

class Report {
public:
    using CalcHandler = std::function<void(Variable &variable, QVariant &value)>;
    using BandHandler = std::function<void()>;
    using PreviewHandler = std::function<void(PreviewWindow &window)>;

    explicit Report(QString name = {});
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString name() const { return m_name; }
    // The name the pages carry (preview title, printer job, PDF title);
    // empty: the component name, else the layout's.
    void setDocumentName(const QString &name) { m_documentName = name; }
    QString documentName() const;

    // --- template -------------------------------------------------------
    // Replaces the layout; raises TemplateError (naming the file) when the
    // file is missing, unreadable or broken, and then keeps no layout.
    void loadFromFile(const QString &fileName);
    void saveToFile(const QString &fileName) const;  // raises TemplateError
    QString templateFileName() const { return m_templateFile; }
    bool hasLayout() const { return m_layout != nullptr; }
    Layout &layout();  // an empty layout until one is loaded
    void setLayout(std::unique_ptr<Layout> layout);

    // --- components -----------------------------------------------------
    // nullptr, with a logged warning, when the template has no such component
    // (or it is of another kind).
    Component *component(const QString &name);
    template <typename T>
    T *component(const QString &name)
    {
        Component *c = component(name);
        auto *typed = dynamic_cast<T *>(c);
        if (c && !typed)
            warn(QStringLiteral("Report template \"%1\": the component \"%2\" is not of the kind the dialog expects.")
                     .arg(m_templateFile, name));
        return typed;
    }
    // Shortcuts that return false (after the warning) for a missing component.
    bool setCaption(const QString &name, const QString &caption);  // labels
    bool setVisible(const QString &name, bool visible);
    bool setDisplayFormat(const QString &name, const QString &format);
    bool setMemoLines(const QString &name, const QStringList &lines);

    // --- data and handlers ------------------------------------------------
    void registerPipeline(Pipeline *pipeline);  // by its name; the caller keeps it
    // `fixed`: the handler's value stays the same while the report renders.
    void registerCalcHandler(const QString &name, CalcHandler handler, bool fixed = false);
    void registerBandHandler(const QString &name, BandHandler handler);
    void registerPreviewHandler(const QString &name, PreviewHandler handler);
    // The registered pipelines (the designer offers them and their fields).
    QList<Pipeline *> pipelines() const { return m_pipelines.values(); }

    // --- output settings ------------------------------------------------
    void setDevice(Device device) { m_device = device; }
    bool setDevice(const QString &device);  // "Screen" or "Printer"; false for others
    Device device() const { return m_device; }
    void setPrinterName(const QString &name) { m_printerName = name; }
    QString printerName() const { return m_printerName; }
    // Page cache: rendered pages stay in memory (compressed) instead of
    // going to a temporary file past a threshold.
    void setCachePages(bool on) { m_cachePages = on; }
    bool cachePages() const { return m_cachePages; }
    void setAllowPrintToFile(bool on) { m_allowPrintToFile = on; }
    bool allowPrintToFile() const { return m_allowPrintToFile; }

    // --- running --------------------------------------------------------
    PageList render();
    // Renders and sends to the device: the preview window (modal) or the
    // print dialog and the printer. Returns false when nothing was output
    // (no template, cancelled, an error already shown).
    bool print();
    // The same for pages already rendered (a caller that reads its data in
    // one transaction renders first, then ends it before the preview).
    bool print(const PageList &pages);

    QStringList warnings() const { return m_warnings; }
    void clearWarnings() { m_warnings.clear(); }

private:
    void warn(const QString &text);
    void checkBindings();
    bool preview(const PageList &pages);

    QString m_name;
    QString m_documentName;
    QString m_templateFile;
    std::unique_ptr<Layout> m_layout;
    QHash<QString, Pipeline *> m_pipelines;  // lower-case names
    QHash<QString, CalcBinding> m_calcHandlers;
    QHash<QString, BandHandler> m_bandHandlers;
    QHash<QString, PreviewHandler> m_previewHandlers;
    QHash<QString, QString> m_registeredNames;  // lower-case -> as registered
    Device m_device = Device::Screen;
    QString m_printerName;
    bool m_cachePages = false;
    bool m_allowPrintToFile = true;
    QStringList m_warnings;
};

}  // namespace report
