/*
 * Maps report fonts onto the families that print them and builds the font used for layout, so text
 * is measured in dots the same way on screen, in a PDF and on paper.
 */
#include "platform/report/Fonts.h"

#include <QStringList>
#include <cmath>

namespace report {

QString printedFamily(const QString &family)
{
    // Trimmed and lower-cased first, so " ARIAL " matches; an unknown family is returned as given,
    // untrimmed.
    const QString key = family.trimmed().toLower();
    if (key == u"arial" || key == u"helvetica" || key == u"ms sans serif")
        return QStringLiteral("Liberation Sans");
    if (key == u"times new roman" || key == u"times")
        return QStringLiteral("Liberation Serif");
    if (key == u"courier new" || key == u"courier")
        return QStringLiteral("Liberation Mono");
    return family;
}

QFont layoutFont(const QFont &font)
{
    QFont f(font);
    f.setFamilies(QStringList{printedFamily(font.family()), font.family()});
    // A font without a point size is laid out as 10 points; 10 points give lround(10 × 1200 / 72)
    // = 167 dots.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    f.setPixelSize(static_cast<int>(std::lround(points * kDotsPerInch / 72.0)));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace report
