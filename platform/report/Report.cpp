// A report as the dialogs drive it: template, components, pipelines, handlers and device.

#include "platform/report/Report.h"

#include "platform/core/Messages.h"
#include "platform/report/Pipeline.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Printing.h"
#include "platform/report/TemplateFile.h"

#include <QSet>
#include <unordered_map>

namespace report {

namespace {

// Names are matched without regard to case because registration and lookup both pass through here:
// a pipeline registered as "Orders" is found by a template that says "ORDERS", as both become
// "orders".
QString key(const QString &name)
{
    return name.toLower();
}

// A handler's lookup by the name a template spells, for handlers that run for
// each record: each spelling is folded and looked up once (an empty handler:
// not registered).
template<typename Handler>
class ResolvedHandlers {
public:
    // Only a pointer to the registry is kept, so the registry must outlive this object. A name's
    // first result is kept even when it is empty, so a handler registered later under that name is
    // not noticed.
    explicit ResolvedHandlers(const QHash<QString, Handler> &handlers) : m_handlers(&handlers) {}
    const Handler &operator()(const QString &name)
    {
        // The cache key is the spelling as given, so a repeated lookup does no folding. Two
        // spellings of one name make two entries, each with its own copy of the handler.
        auto it = m_resolved.find(name);
        if (it == m_resolved.end())
            it = m_resolved.emplace(name, m_handlers->value(key(name))).first;
        return it->second;
    }

private:
    const QHash<QString, Handler> *m_handlers;
    // Node-based: a handler stays in place while it runs, even if it makes
    // the report look up a name not seen before.
    std::unordered_map<QString, Handler> m_resolved;
};

// The handler and pipeline names a layout refers to.
struct UsedNames {
    QSet<QString> pipelines, calcHandlers, bandHandlers, previewHandlers;
};

// Adds the names held by the body, its bands and its groups. Names held by components are gathered
// in usedNames.
void collectBody(const Body &b, UsedNames &used)
{
    if (!b.pipeline.isEmpty())
        used.pipelines.insert(key(b.pipeline));
    // A body or group may lack any of its bands, so a null pointer is accepted here instead of
    // being tested at each call.
    auto band = [&used](const Band *band) {
        if (band && !band->beforePrint.isEmpty())
            used.bandHandlers.insert(key(band->beforePrint));
    };
    band(b.title.get());
    band(b.header.get());
    band(b.detail.get());
    band(b.summary.get());
    band(b.footer.get());
    for (const auto &g : b.groups) {
        band(g->header.get());
        band(g->footer.get());
        if (!g->pipeline.isEmpty())
            used.pipelines.insert(key(g->pipeline));
    }
}

// All names are stored folded, so that checkBindings can compare them directly with the registry
// keys. The bodies of subreports are reached through the component list, not by recursion in
// collectBody.
UsedNames usedNames(const Layout &layout)
{
    UsedNames used;
    if (!layout.onPreviewFormCreate.isEmpty())
        used.previewHandlers.insert(key(layout.onPreviewFormCreate));
    collectBody(*layout.body, used);
    for (const Component *c : layout.allComponents()) {
        // Several component kinds can share the DataComponent base, so this tests the type rather
        // than the kind.
        if (auto *d = dynamic_cast<const DataComponent *>(c); d && !d->pipeline.isEmpty())
            used.pipelines.insert(key(d->pipeline));
        if (c->kind() == ComponentKind::Variable && !static_cast<const Variable *>(c)->onCalc.isEmpty())
            used.calcHandlers.insert(key(static_cast<const Variable *>(c)->onCalc));
        if (c->kind() == ComponentKind::SubReport)
            collectBody(*static_cast<const SubReport *>(c)->body, used);
        if (c->kind() == ComponentKind::Crosstab)
            used.pipelines.insert(key(static_cast<const Crosstab *>(c)->pipeline));
    }
    return used;
}

}  // namespace

Report::Report(QString name) : m_name(std::move(name)) {}

QString Report::documentName() const
{
    if (!m_documentName.isEmpty())
        return m_documentName;
    // The layout's name serves only when the report itself has none; with no layout either, the
    // result is the empty m_name.
    return m_name.isEmpty() && m_layout ? m_layout->name : m_name;
}

Report::~Report() = default;

void Report::loadFromFile(const QString &fileName)
{
    // The old layout goes before the new file is read. If loadTemplate throws, hasLayout() is then
    // false, while m_templateFile already names the file that failed.
    m_layout.reset();
    m_templateFile = fileName;
    QStringList problems;
    auto layout = std::make_unique<Layout>(loadTemplate(fileName, &problems));
    // The loader has already logged these problems, so they are appended directly; going through
    // warn() would log them twice.
    m_warnings += problems;
    m_layout = std::move(layout);
}

void Report::saveToFile(const QString &fileName) const
{
    // Without a layout nothing is written and no error is raised.
    if (m_layout)
        saveTemplate(*m_layout, fileName);
}

Layout &Report::layout()
{
    // Asking for the layout creates it, so hasLayout() is true afterwards. Code that must tell
    // whether a template is present has to test m_layout before calling this.
    if (!m_layout)
        m_layout = std::make_unique<Layout>();
    return *m_layout;
}

void Report::setLayout(std::unique_ptr<Layout> layout)
{
    // The template file name is left as it was, so later warnings still name the file loaded
    // before.
    m_layout = std::move(layout);
}

Component *Report::component(const QString &name)
{
    Component *c = m_layout ? m_layout->find(name) : nullptr;
    if (!c)
        warn(QStringLiteral("Report template \"%1\" has no component \"%2\".").arg(m_templateFile, name));
    return c;
}

bool Report::setCaption(const QString &name, const QString &caption)
{
    auto *label = component<Label>(name);
    if (label)
        label->caption = caption;
    // The pointer turns into the result: null, already reported by component<Label>(), gives
    // false.
    return label;
}

bool Report::setVisible(const QString &name, bool visible)
{
    Component *c = component(name);
    if (c)
        c->visible = visible;
    return c;
}

bool Report::setDisplayFormat(const QString &name, const QString &format)
{
    Component *c = component(name);
    if (c)
        c->displayFormat = format;
    return c;
}

bool Report::setMemoLines(const QString &name, const QStringList &lines)
{
    auto *memo = component<Memo>(name);
    if (memo)
        memo->lines = lines;
    return memo;
}

// The name is read once, at registration, so a pipeline renamed afterwards is still found under
// its old name. A second pipeline whose name differs only in case replaces the first.
void Report::registerPipeline(Pipeline *pipeline)
{
    if (!pipeline)
        return;
    m_registeredNames.insert(key(pipeline->name()), pipeline->name());
    m_pipelines.insert(key(pipeline->name()), pipeline);
}

void Report::registerCalcHandler(const QString &name, CalcHandler handler, bool fixed)
{
    // One table of spellings serves all four registries and is read only for warning texts. A name
    // registered for two kinds of handler shows the spelling given last.
    m_registeredNames.insert(key(name), name);
    m_calcHandlers.insert(key(name), CalcBinding{std::move(handler), fixed});
}

void Report::registerBandHandler(const QString &name, BandHandler handler)
{
    m_registeredNames.insert(key(name), name);
    m_bandHandlers.insert(key(name), std::move(handler));
}

void Report::registerPreviewHandler(const QString &name, PreviewHandler handler)
{
    m_registeredNames.insert(key(name), name);
    m_previewHandlers.insert(key(name), std::move(handler));
}

// Case is ignored, and an unknown name leaves the current device in place.
bool Report::setDevice(const QString &device)
{
    if (device.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0)
        m_device = Device::Screen;
    else if (device.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0)
        m_device = Device::Printer;
    else
        return false;
    return true;
}

void Report::warn(const QString &text)
{
    qWarning().noquote() << text;
    m_warnings.append(text);
}

// Reports what was registered but is not used by the layout; the opposite case is left to the
// lookups. It runs at each render, so rendering twice without clearWarnings() lists the same
// warnings twice.
void Report::checkBindings()
{
    const UsedNames used = usedNames(layout());
    // Generic because the registries hold different value types; only their folded keys matter
    // here.
    auto unused = [this](const auto &registered, const QSet<QString> &names, const char *what) {
        for (auto it = registered.keyBegin(); it != registered.keyEnd(); ++it) {
            if (!names.contains(*it))
                warn(QStringLiteral("Report template \"%1\" does not use the %2 \"%3\".")
                         .arg(m_templateFile, QLatin1String(what), m_registeredNames.value(*it, *it)));
        }
    };
    unused(m_pipelines, used.pipelines, "pipeline");
    unused(m_calcHandlers, used.calcHandlers, "calculation handler");
    unused(m_bandHandlers, used.bandHandlers, "band handler");
    unused(m_previewHandlers, used.previewHandlers, "preview handler");
}

PageList Report::render()
{
    checkBindings();
    Bindings b;
    // Resolved once per name: bands ask for their pipeline on every record.
    b.pipeline = [this, resolved = QHash<QString, Pipeline *>()](const QString &name) mutable {
        // Only pipelines that were found are remembered. An unknown name goes to the registry
        // again each time and gives nullptr.
        if (const auto it = resolved.constFind(name); it != resolved.cend())
            return *it;
        Pipeline *p = m_pipelines.value(key(name));
        if (p)
            resolved.insert(name, p);
        return p;
    };
    b.runBandHandler = [band = ResolvedHandlers(m_bandHandlers)](const QString &name) mutable {
        const BandHandler &handler = band(name);
        // False tells the renderer that no handler exists under this name, as opposed to one that
        // ran.
        if (!handler)
            return false;
        handler();
        return true;
    };
    // Found once per variable and pass; the resolved handlers stay in place.
    b.calcHandler = [calc = std::make_shared<ResolvedHandlers<CalcBinding>>(m_calcHandlers)](
                        const QString &name) -> const CalcBinding * {
        // The returned pointer leads into the resolved map. That map is held through a shared
        // pointer, so copies of this std::function use the same map and hand out the same
        // addresses.
        const CalcBinding &binding = (*calc)(name);
        // A binding registered with an empty function counts as not registered.
        return binding.handler ? &binding : nullptr;
    };
    b.warn = [this](const QString &text) {
        warn(QStringLiteral("Report template \"%1\": %2").arg(m_templateFile, text));
    };
    PageList pages;
    pages.documentName = documentName();
    pages.pages.setSpillToDisk(!m_cachePages);
    // The bindings capture this report and its registries by pointer, which holds because the
    // renderer is a temporary that ends before this method returns.
    Renderer(layout(), std::move(b)).render(pages.pages);
    return pages;
}

// The template's handler receives the finished window before it is shown, so it can still adjust
// it. A missing handler costs only a warning, and closing the window counts as success.
bool Report::preview(const PageList &pages)
{
    PreviewWindow window(pages, m_printerName, m_allowPrintToFile);
    const QString handler = layout().onPreviewFormCreate;
    if (!handler.isEmpty()) {
        auto it = m_previewHandlers.constFind(key(handler));
        if (it != m_previewHandlers.constEnd())
            (*it)(window);
        else
            warn(QStringLiteral("Report template \"%1\": the preview handler \"%2\" is not registered.")
                     .arg(m_templateFile, handler));
    }
    platform::Modal::exec(&window);
    return true;
}

bool Report::print()
{
    // This test must come before render(), which calls layout() and would create an empty layout,
    // making the later test in print(pages) pass.
    if (!m_layout) {
        platform::Messages::error(QStringLiteral("No report template is loaded."));
        return false;
    }
    return print(render());
}

bool Report::print(const PageList &pages)
{
    if (!m_layout) {
        platform::Messages::error(QStringLiteral("No report template is loaded."));
        return false;
    }
    if (m_device == Device::Screen)
        return preview(pages);
    return printWithDialog(pages, m_printerName, m_allowPrintToFile);
}

}  // namespace report
