#pragma once

// A window over its own data module, reached typed: the module is made before
// the window's widgets (which list its datasets) and freed after the last of them.

#include <QDialog>
#include <memory>
#include <utility>

namespace framework {

// Holds a window's module; a base class placed before the window's own, so
// that the module outlives the widgets. The deleter is made with the module,
// so a header may name the module's class without its definition.
template <class Module>
class ModuleHolder {
protected:
    explicit ModuleHolder(std::unique_ptr<Module> module) : m_module(module.release(), [](Module *m) { delete m; }) {}
    std::unique_ptr<Module, void (*)(Module *)> m_module;
};

// A plain dialog over its module (a filter that reports on OK).
template <class Module>
class ModuleDialog : private ModuleHolder<Module>, public QDialog {
public:
    Module &module() const { return *this->m_module; }

protected:
    ModuleDialog(std::unique_ptr<Module> module, QWidget *parent)
        : ModuleHolder<Module>(std::move(module)), QDialog(parent)
    {
    }
};

}  // namespace framework
