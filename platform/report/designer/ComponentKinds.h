#pragma once

// What the designer knows of every component kind of the engine: the
// palette caption, the prefix of fresh names and the size a new one gets.

#include "platform/report/Model.h"

#include <QList>
#include <QSize>
#include <QString>
#include <memory>

namespace report::designer {

struct KindInfo {
    ComponentKind kind;
    QString caption;     // palette text
    QString namePrefix;  // fresh names are prefix + number
    QSize size;          // mils
};

// Every kind, in palette order.
const QList<KindInfo> &componentKinds();
const KindInfo &kindInfo(ComponentKind kind);

// A new component of `kind` with the designer's defaults.
std::unique_ptr<Component> newComponent(ComponentKind kind);

}  // namespace report::designer
