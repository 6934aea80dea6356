#pragma once

#include <QLineEdit>
#include <optional>

namespace framework {

// A one-line box for a number. Focused, it shows the plain number and
// filters the keys typed into it; unfocused, it paints the number with the
// locale's thousands separator and `Decimals` places. The separators are
// those of the widget's locale (pt_BR: "." thousands, "," decimals).
class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(double Value READ value WRITE setValue)
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(bool GroupedEntry READ groupedEntry WRITE setGroupedEntry)

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    // Parsed from the text on every read: digits and the first decimal
    // separator count, everything else is ignored; a leading "-" negates.
    double value() const;
    // Rewrites the text in fixed notation with `Decimals` places.
    void setValue(double value);

    int decimals() const { return decimals_; }
    void setDecimals(int decimals);

    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);

    // Both 0: no range.
    double minValue() const { return minValue_; }
    void setMinValue(double value) { minValue_ = value; }
    double maxValue() const { return maxValue_; }
    void setMaxValue(double value) { maxValue_ = value; }

    // Grouped entry: "." and "," are kept as typed and read with the
    // locale's meaning (pt_BR: "1.000,50"), so a thousands separator is not
    // taken for the decimal mark. A text that does not read one way only is
    // not acceptable (`acceptable()`), never guessed at.
    bool groupedEntry() const { return groupedEntry_; }
    void setGroupedEntry(bool grouped) { groupedEntry_ = grouped; }
    // Always true unless GroupedEntry; an empty text is acceptable.
    bool acceptable() const;

    // The text painted while the box has no focus.
    QString formattedText() const;

    // Reads a text as the box does (exposed for callers that hold a text).
    static double parse(const QString &text, QChar decimalSeparator);
    // Strict reading of grouped entry: an optional "-", digits either plain
    // or in groups of three after a first group of one to three, then
    // optionally the decimal mark and at most `decimals` digits. Anything
    // else, an empty text included, gives nullopt.
    static std::optional<double> parseGrouped(const QString &text, QChar groupSeparator, QChar decimalSeparator,
                                              int decimals);

signals:
    // The focus tried to leave with a value outside [MinValue, MaxValue]; the
    // box kept it. Without a receiver the box beeps instead.
    void OnOutOfRange();
    // The focus left with a value in range (the box's exit event).
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QChar decimalSeparator() const;
    QChar groupSeparator() const;
    QString fixedText(double value) const;
    // Applies the key filter to one typed character; true when the box
    // should insert it as typed (possibly after the filter changed `typed`).
    bool filterCharacter(QChar &typed);
    bool outOfRange() const;
    void reject();

    int decimals_ = 2;
    bool showSeparator_ = true;
    double minValue_ = 0;
    double maxValue_ = 0;
    bool selectOnClick_ = false;
    bool groupedEntry_ = false;
};

} // namespace framework
