#pragma once

#include "platform/data/Connection.h"

#include <QImage>

class QWidget;

// The module-wide routines that need Qt's GUI modules (SessionRoutines.h
// has the rest).
namespace host {

// The current company's logo, or a null image when there is none or it
// cannot be read. Never throws.
QImage LogotipoDaEmpresa(const data::Connection &conn) noexcept;

// Enables or disables the controls inside `container`, depth first: a
// single-line edit only becomes read-only (it stays enabled to be read and
// copied); buttons, check boxes, memos, date edits, combo boxes and grids are
// enabled or disabled; labels and other controls are left alone.
void HabilitaControles(QWidget *container, bool enable);

} // namespace host
