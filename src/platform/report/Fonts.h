#pragma once

#include <QFont>

namespace report {

// Pages are laid out and painted in dots of 1/1200 inch whatever the
// device: a painter is scaled to dots first, so a page breaks at the same
// line on the screen, in a PDF file and on paper.
inline constexpr double kDotsPerInch = 1200.0;
inline constexpr double mmToDots(double mm)
{
    return mm * kDotsPerInch / 25.4;
}

// The family that prints a report font: Arial, Helvetica, Times New Roman
// and Courier New become the metric-compatible Liberation fonts (same
// widths, so texts fit their boxes as designed); others are kept.
QString printedFamily(const QString &family);

// A report font as laid out: printed family, size in dots (a pixel size,
// independent of the device's resolution), no hinting.
QFont layoutFont(const QFont &font);

} // namespace report
