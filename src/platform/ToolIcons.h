#pragma once

#include <QIcon>
#include <QString>

namespace vrk {

// The program's own 24 x 24 tool-button pictures, drawn in code so that they
// stay crisp and consistent. Names: "new", "open", "save", "print", "preview",
// "printsetup", "exit", "option", "font", "cascade", "tile", "add", "insert",
// "edit", "delete", "back", "next", "close", "vatsummary", "taxdetails",
// "salestax", "purchasetax", "pp30".
QIcon ToolIcon(const QString& name);

} // namespace vrk
