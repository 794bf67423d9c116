#pragma once

// The designer's drawing of a component: as the renderer prints it (font,
// weight, alignment, clipping, lines and shapes), with the field or
// component name where the printed text comes from data.

#include "platform/report/Model.h"

namespace report::designer {

// What a component shows in the designer in place of its printed value.
QString designText(const Component &c);

// The component as page items, in mils from its own top-left corner; the
// page is the component's size.
Page componentDrawing(const Component &c);

}  // namespace report::designer
