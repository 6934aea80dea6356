/*
 * A QLineEdit for numbers that holds the number only as its text: value() parses the text again on
 * every read, and setValue() writes it back in fixed notation, so decimals_ and the locale's
 * separators govern both. keyPressEvent passes each printable character to filterCharacter, which
 * refuses it, rewrites the text, or lets Qt insert it. On focus-in the box shows plain, fully
 * selected text, and paintEvent draws the grouped form while the box is unfocused. While the value
 * is outside a non-zero range, focusOutEvent takes the focus back, and the file-scope `reclaiming`
 * pointer lets the other boxes skip their own check meanwhile.
 */
#include "framework/NumEdit.h"

#include "platform/data/DisplayFormat.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyleOptionFrame>
#include <algorithm>

namespace framework {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The box whose range check is taking the focus back: the control that was
// about to get the focus sees a focus-out meanwhile and must not run its
// own check.
const TNumEdit *reclaiming = nullptr;

} // namespace

// The text starts as 0 with the default two places, shown with the locale's mark, e.g. "0,00" in
// pt_BR.
TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(fixedText(0));
}

double TNumEdit::parse(const QString &text, QChar decimalSeparator)
{
    // Starting from "0" makes an empty text, or one with only a separator, read as 0. Example with
    // ',': "-1.234,5" keeps 1234, turns ',' into '.', then keeps 5, giving "01234.5", so the
    // result is -1234.5; the '.' is simply dropped.
    QString work = QStringLiteral("0");
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            work += c;
        } else if (c == decimalSeparator && !separatorSeen) {
            work += u'.';
            separatorSeen = true;
        }
    }
    // A text ending in the separator, such as "5,", would otherwise end in ".", so it becomes
    // "05.0".
    if (work.endsWith(u'.'))
        work += u'0';
    const double number = work.toDouble();
    // The sign comes only from a leading "-" and only for a non-zero number, so "-0" reads as
    // plain 0.
    return (number != 0 && text.startsWith(u'-')) ? -number : number;
}

std::optional<double> TNumEdit::parseGrouped(const QString &text, QChar groupSeparator, QChar decimalSeparator,
                                             int decimals)
{
    // The grouped reading produces a plain number text; when that text does not convert to a
    // double, the result is nullopt too.
    const std::optional<QString> plain = data::readGroupedNumber(text, groupSeparator, decimalSeparator, decimals);
    if (!plain)
        return std::nullopt;
    bool ok = false;
    const double number = plain->toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

bool TNumEdit::acceptable() const
{
    if (!groupedEntry_ || text().trimmed().isEmpty())
        return true;
    return parseGrouped(text(), groupSeparator(), decimalSeparator(), decimals_).has_value();
}

QChar TNumEdit::groupSeparator() const
{
    const QString group = locale().groupSeparator();
    // When the locale gives no separator, ',' is used for groups and '.' for decimals.
    return group.isEmpty() ? QChar(u',') : group.at(0);
}

QChar TNumEdit::decimalSeparator() const
{
    const QString point = locale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

double TNumEdit::value() const
{
    if (groupedEntry_)
        return parseGrouped(text(), groupSeparator(), decimalSeparator(), decimals_).value_or(0);
    return parse(text(), decimalSeparator());
}

QString TNumEdit::fixedText(double value) const
{
    if (value == 0)
        value = 0; // no "-0,00"
    // QString::number always writes '.', so it is swapped for the locale's mark: 1234.5 with 2
    // places gives "1234.50", then "1234,50".
    QString fixed = QString::number(value, 'f', decimals_);
    fixed.replace(u'.', decimalSeparator());
    return fixed;
}

void TNumEdit::setValue(double value)
{
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    // The value is read before decimals_ changes, because the grouped reading checks the decimal
    // count against the current setting; the new count is clamped to 0..15.
    const double current = value();
    decimals_ = qBound(0, decimals, 15);
    setValue(current);
}

void TNumEdit::setShowSeparator(bool show)
{
    showSeparator_ = show;
    update();
}

QString TNumEdit::formattedText() const
{
    // A text that the grouped reading refuses is painted exactly as typed.
    if (!acceptable())
        return text();
    QLocale shown = locale();
    QLocale::NumberOptions options = shown.numberOptions();
    // ShowSeparator off omits the thousands mark; with it on, 1234.5 in pt_BR is painted
    // "1.234,50".
    options.setFlag(QLocale::OmitGroupSeparator, !showSeparator_);
    shown.setNumberOptions(options);
    double number = value();
    // Negative zero compares equal to 0, so this assignment makes it print without a minus sign.
    if (number == 0)
        number = 0;
    return shown.toString(number, 'f', decimals_);
}

void TNumEdit::reject()
{
    QApplication::beep();
}

bool TNumEdit::filterCharacter(QChar &typed)
{
    const QChar separator = decimalSeparator();
    // In grouped entry every digit, '-', '.' and ',' is let through unchanged; only acceptable()
    // judges the result.
    if (groupedEntry_) {
        // Both marks go in as typed: the reading decides, on the whole text.
        if (isAsciiDigit(typed) || typed == u'-' || typed == u'.' || typed == u',')
            return true;
        reject();
        return false;
    }
    // Either key mark becomes the locale's decimal mark, so in pt_BR a typed '.' goes in as ','.
    if (typed == u',' || typed == u'.')
        typed = separator;
    if (!isAsciiDigit(typed) && typed != u'-' && typed != separator) {
        reject();
        return false;
    }

    QString current = text();
    int caret = cursorPosition();
    const bool selection = hasSelectedText();
    const bool allSelected = selection && selectedText().size() == current.size();

    // Nothing may go in front of the minus sign.
    if (value() < 0 && caret == 0 && !selection && typed != u'-') {
        reject();
        return false;
    }
    if (typed == separator && decimals_ == 0) {
        reject();
        return false;
    }

    // A '-' toggles the sign in place instead of being inserted, and the caret shifts with it; on
    // 0 nothing changes. Only when the whole text is selected does it replace the text.
    if (typed == u'-' && !allSelected) {
        const double number = value();
        if (number > 0) {
            setText(u'-' + current);
            setCursorPosition(caret + 1);
        } else if (number < 0) {
            setText(current.mid(1));
            setCursorPosition(qMax(0, caret - 1));
        }
        return false;
    }

    // A second separator just moves the caret past the existing one. Otherwise the text is cut to
    // caret plus decimals_: "12345" with the caret at 2 and 2 places becomes "1234", and the
    // inserted mark gives "12,34".
    if (typed == separator && !allSelected) {
        const qsizetype existing = current.indexOf(separator);
        if (existing >= 0) {
            setCursorPosition(static_cast<int>(existing) + 1);
            return false;
        }
        if (selection) {
            del();
            current = text();
            caret = cursorPosition();
        }
        // At most `Decimals` characters may follow the new separator.
        setText(current.left(caret + decimals_));
        setCursorPosition(caret);
        return true;
    }

    // With all decimal places filled, a digit overwrites: in "1,23" with the caret after ',', the
    // last digit is dropped and the insert gives "1,92". At the end of the text the digit is
    // refused.
    if (!selection && isAsciiDigit(typed)) {
        const qsizetype point = current.indexOf(separator);
        const bool amongDecimals = point >= 0 && caret > point;
        if (amongDecimals && current.size() - point - 1 >= decimals_) {
            if (caret >= current.size()) {
                reject();
                return false;
            }
            current.chop(1);
            setText(current);
            setCursorPosition(caret);
        }
    }
    return true;
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool clipboardKey =
        event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    const bool character =
        typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Clipboard keys and Ctrl/Alt combinations go to QLineEdit unfiltered, so pasted text does not
    // pass through filterCharacter.
    if (isReadOnly() || clipboardKey || !character) {
        // Backspace, navigation and editing keys work as in any edit box.
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar c = typed.at(0);
    if (filterCharacter(c))
        insert(QString(c));
    // The key is accepted even when it was refused, so it never reaches the parent widget.
    event->accept();
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    // Grouped entry keeps what was typed before the focus arrived (a grid
    // opens its cell editor with the first key) and a refused text, to be
    // corrected.
    if (groupedEntry_ && isModified()) {
        QLineEdit::focusInEvent(event);
        selectOnClick_ = false;
        return;
    }
    // A readable text is rewritten in plain fixed form, then selected as a whole.
    if (acceptable())
        setText(fixedText(value()));
    QLineEdit::focusInEvent(event);
    selectAll();
    // After a mouse focus, the click that follows would place the caret; mousePressEvent reselects
    // everything once.
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (selectOnClick_) {
        selectOnClick_ = false;
        selectAll();
    }
}

bool TNumEdit::outOfRange() const
{
    // MinValue and MaxValue both 0 turn the range check off.
    if (minValue_ == 0 && maxValue_ == 0)
        return false;
    const double number = value();
    return number > maxValue_ || number < minValue_;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    selectOnClick_ = false;
    // Losing the focus to another window or to a popup does not count as leaving, so it triggers
    // neither the range check nor exited().
    const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    if (leaving && !reclaiming && outOfRange()) {
        if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
            emit OnOutOfRange();
        else
            reject();
        // While setFocus runs, the control that was receiving the focus gets a focus-out;
        // `reclaiming` makes its check stand aside.
        reclaiming = this;
        setFocus(Qt::OtherFocusReason);
        reclaiming = nullptr;
        selectAll();
        return;
    }
    QLineEdit::focusOutEvent(event);
    update();
    if (leaving)
        emit exited();
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    // Focused, the box paints its editable text normally; unfocused, it draws the frame itself and
    // paints formattedText() in the text colour of the enabled state.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    area = area.marginsRemoved(textMargins()).adjusted(2, 0, -3, 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, static_cast<int>((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                     formattedText());
}

} // namespace framework
