/*
 * Drives one TNumEdit inside a small window with real key and mouse events, then checks its text,
 * caret, parsed value and unfocused painting. initTestCase builds a window holding the edit and a
 * plain QLineEdit. Moving focus to that QLineEdit is how each test leaves the edit. cleanup runs
 * after every test function and puts the edit back to the Brazilian locale, two decimals, a 0..0
 * range, separators on, grouped entry off, right alignment and value 0, unfocused. Each
 * data-driven test pairs a _data function that builds named rows with a function that fetches the
 * columns in the same order.
 */
#include "framework/NumEdit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using framework::TNumEdit;

namespace {

// The two locales swap the roles of the marks. kBrazil takes ',' as decimal and '.' as grouping,
// and kUs takes the reverse, so each row's locale decides which key counts as the decimal
// separator.
const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

} // namespace

// QTest runs each private slot as a test function in declaration order. initTestCase runs once
// before all of them and cleanup runs after each one, so the same edit carries over from test to
// test.
class TestNumEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void typing_data();
    void typing();
    void reading_data();
    void reading();
    void groupedEntry_data();
    void groupedEntry();
    void unfocusedPainting_data();
    void unfocusedPainting();
    void enteringShowsPlainNumberSelected();
    void clickIntoUnfocusedBoxSelectsAll();
    void rangeCheckKeepsFocus();

private:
    // Top-level window and parent of both widgets below, so they share its lifetime for the whole
    // run.
    QWidget *window_ = nullptr;
    TNumEdit *edit_ = nullptr;
    // Second focusable widget in the window. Giving it focus takes focus away from edit_, which
    // triggers the edit's leave handling.
    QLineEdit *other_ = nullptr;
};

void TestNumEdit::initTestCase()
{
    window_ = new QWidget;
    auto *layout = new QVBoxLayout(window_);
    edit_ = new TNumEdit(window_);
    other_ = new QLineEdit(window_);
    layout->addWidget(edit_);
    layout->addWidget(other_);
    window_->show();
    // Key clicks and focus changes need an active window. Waiting here keeps the first test's
    // setFocus from silently failing.
    QVERIFY(QTest::qWaitForWindowActive(window_));
}

void TestNumEdit::cleanup()
{
    // Back to the defaults, unfocused.
    other_->setFocus();
    // Focus has already moved to other_ on the line above, so these setters act on an unfocused
    // edit, the state that unfocusedPainting and clickIntoUnfocusedBoxSelectsAll start from.
    edit_->setLocale(kBrazil);
    edit_->setDecimals(2);
    edit_->setMinValue(0);
    // Setting both bounds back to 0 undoes the 1..10 range that rangeCheckKeepsFocus sets.
    edit_->setMaxValue(0);
    edit_->setShowSeparator(true);
    edit_->setGroupedEntry(false);
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit_->setValue(0);
}

void TestNumEdit::typing_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret"); // -1: whole text selected
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // expectedCaret is the cursor position after all keys. Example: in the second-separator row,
    // '12,5' starts with the caret at 1. The ',' jumps the caret past the existing comma to 3, and
    // '9' is inserted there, giving '12,95' with the caret at 4.
    QTest::addColumn<int>("expectedCaret");

    // clang-format off
    QTest::addRow("'.' types the locale's ','")            << kBrazil << 2 << "12"    << 2  << ".5" << "12,5"  << 4;
    QTest::addRow("',' types the locale's '.'")            << kUs     << 2 << "12"    << 2  << ",5" << "12.5"  << 4;
    QTest::addRow("second separator only moves the caret") << kBrazil << 2 << "12,5"  << 1  << ",9" << "12,95" << 4;
    QTest::addRow("third decimal at the end refused")      << kBrazil << 2 << "1,23"  << 4  << "4"  << "1,23"  << 4;
    // With both decimal places already filled, the inserted digit pushes the last one out. '1,23'
    // with the caret at 2 becomes '1,923', which is cut to '1,92' with the caret at 3.
    QTest::addRow("full decimals, caret inside: last goes")<< kBrazil << 2 << "1,23"  << 2  << "9"  << "1,92"  << 3;
    // A separator typed into '12345' at position 2 gives '12,345', and the part after the mark is
    // cut to Decimals places: '12,34', caret 3.
    QTest::addRow("separator cuts to Decimals places")     << kBrazil << 2 << "12345" << 2  << ","  << "12,34" << 3;
    QTest::addRow("no separator without decimals")         << kBrazil << 0 << "12"    << 2  << ",." << "12"    << 2;
    QTest::addRow("minus on 5")                            << kBrazil << 2 << "5"     << 1  << "-"  << "-5"    << 2;
    // A second minus removes the sign, and the caret shifts left with it: '-5' with the caret at 2
    // becomes '5' with the caret at 1.
    QTest::addRow("minus on -5")                           << kBrazil << 2 << "-5"    << 2  << "-"  << "5"     << 1;
    QTest::addRow("minus on 0")                            << kBrazil << 2 << "0"     << 1  << "-"  << "0"     << 1;
    QTest::addRow("minus replaces a whole selection")      << kBrazil << 2 << "123"   << -1 << "-"  << "-"     << 1;
    // With the caret at 0, in front of the '-', both '3' and ',' are refused, so the text and
    // caret stay as they were.
    QTest::addRow("nothing before the minus sign")         << kBrazil << 2 << "-5"    << 0  << "3," << "-5"    << 0;
    QTest::addRow("letters and blanks refused")            << kBrazil << 2 << "12"    << 2  << "a b+" << "12"  << 2;
    QTest::addRow("digit replaces a whole selection")      << kBrazil << 2 << "12,50" << -1 << "7"  << "7"     << 1;
    // The ',' replaces the whole selection, leaving ',' with the caret at 1. The '5' then follows,
    // giving ',5' with the caret at 2.
    QTest::addRow("separator replaces a whole selection")  << kBrazil << 2 << "12,50" << -1 << ",5" << ",5"    << 2;
    // clang-format on
}

void TestNumEdit::typing()
{
    QFETCH(QLocale, locale);
    QFETCH(int, decimals);
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);

    edit_->setLocale(locale);
    edit_->setDecimals(decimals);
    edit_->setFocus();
    // Checking focus here makes a lost focus fail at this point, rather than show up later as a
    // wrong text.
    QVERIFY(edit_->hasFocus());
    edit_->setText(initial);
    // The caret is placed after setText, because QLineEdit moves the cursor to the end whenever
    // the text is set.
    if (caret < 0)
        edit_->selectAll();
    else
        edit_->setCursorPosition(caret);

    // keyClicks sends one press and release per character. Each character of typed therefore goes
    // through the edit's per-key handling on its own, so ',9' is two separate keys.
    QTest::keyClicks(edit_, typed);
    QCOMPARE(edit_->text(), expected);
    QCOMPARE(edit_->cursorPosition(), expectedCaret);
}

void TestNumEdit::reading_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::addRow("Brazilian separators") << kBrazil << "1.234,50" << 1234.5;
    QTest::addRow("empty") << kBrazil << "" << 0.0;
    QTest::addRow("negative") << kBrazil << "-1.234,5" << -1234.5;
    QTest::addRow("lone minus") << kBrazil << "-" << 0.0;
    QTest::addRow("negative zero") << kBrazil << "-0,00" << 0.0;
    // '12,3,4' reads as 12.34: the digits after a second mark are kept, but the mark itself is
    // not.
    QTest::addRow("only the first separator counts") << kBrazil << "12,3,4" << 12.34;
    // '12-5' reads as 125: a minus anywhere but the front is dropped, and the value stays
    // positive.
    QTest::addRow("minus elsewhere ignored") << kBrazil << "12-5" << 125.0;
    QTest::addRow("US separators") << kUs << "1,234.50" << 1234.5;
}

void TestNumEdit::reading()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(double, value);
    edit_->setLocale(locale);
    // The edit is unfocused here after cleanup, and the text goes in with setText. value()
    // therefore parses texts the key filter would not let a user type, such as '12,3,4'.
    edit_->setText(text);
    QCOMPARE(edit_->value(), value);
}

// What a Brazilian clerk types into an amount: read as pt_BR, or refused
// when it does not read one way only. Typed key by key into the box, so
// the key filter keeps both marks as typed.
void TestNumEdit::groupedEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("acceptable");
    QTest::addColumn<double>("value");

    // clang-format off
    QTest::addRow("thousands dot and decimal comma") << "1.000,50"     << true  << 1000.5;
    QTest::addRow("plain with decimal comma")        << "1000,50"      << true  << 1000.5;
    QTest::addRow("plain integer")                   << "1000"         << true  << 1000.0;
    QTest::addRow("thousands dot only")              << "1.000"        << true  << 1000.0;
    // Grouping is accepted at any depth. '12.345.678,9' has a two-digit lead and two three-digit
    // groups, and reads as 12345678.9.
    QTest::addRow("millions grouped")                << "12.345.678,9" << true  << 12345678.9;
    QTest::addRow("one decimal")                     << "12,5"         << true  << 12.5;
    QTest::addRow("cents without units")             << ",75"          << true  << 0.75;
    QTest::addRow("negative grouped")                << "-1.234,56"    << true  << -1234.56;
    QTest::addRow("empty")                           << ""             << true  << 0.0;
    QTest::addRow("US order")                        << "1,000.50"     << false << 0.0;
    // Each group after a dot must be exactly three digits. '.00' here and '.0000' below are both
    // refused.
    QTest::addRow("group of two")                    << "1.00,5"       << false << 0.0;
    QTest::addRow("dot then one or two digits")      << "12.5"         << false << 0.0;
    QTest::addRow("dot then four digits")            << "1.0000"       << false << 0.0;
    QTest::addRow("first group of four")             << "1000.000"     << false << 0.0;
    QTest::addRow("dot after the comma")             << "1,000.000"    << false << 0.0;
    QTest::addRow("two commas")                      << "1,2,3"        << false << 0.0;
    // '1,505' is refused rather than rounded, even though Decimals is 2 after cleanup.
    QTest::addRow("three decimals not rounded")      << "1,505"        << false << 0.0;
    QTest::addRow("empty group")                     << "1..000"       << false << 0.0;
    QTest::addRow("minus inside")                    << "12-5"         << false << 0.0;
    QTest::addRow("lone minus")                      << "-"            << false << 0.0;
    // This is the only accepted row whose typed string differs from the box's text. The key filter
    // swallows 'a', so the box holds '1000', which reads as 1000.
    QTest::addRow("letters refused by the keys")     << "1a000"        << true  << 1000.0;
    // clang-format on
}

void TestNumEdit::groupedEntry()
{
    QFETCH(QString, typed);
    QFETCH(bool, acceptable);
    QFETCH(double, value);

    edit_->setGroupedEntry(true);
    edit_->setFocus();
    edit_->selectAll();
    // Select-all and Backspace empty the box through the keys, clearing the '0,00' that cleanup's
    // setValue(0) left behind.
    QTest::keyClick(edit_, Qt::Key_Backspace);
    QTest::keyClicks(edit_, typed);
    // acceptable() and value() are read while the typed text is still in the focused box. Every
    // refused row expects value() to be 0.
    QCOMPARE(edit_->acceptable(), acceptable);
    QCOMPARE(edit_->value(), value);
    // A refused text is painted and re-entered as typed, never as a number.
    other_->setFocus();
    // Only refused rows make the round trip out of the edit and back in. The text must stay
    // exactly as typed, so '1,000.50' is neither reformatted nor turned into '0,00'.
    if (!acceptable) {
        QCOMPARE(edit_->formattedText(), typed);
        edit_->setFocus();
        QCOMPARE(edit_->text(), typed);
    }
}

void TestNumEdit::unfocusedPainting_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("separators");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("painted");
    QTest::addColumn<QString>("editing");

    // With Decimals 0, 1234 is painted '1.234' but edited as '1234'. Grouping appears only in the
    // painted form, and neither form has a decimal part.
    QTest::addRow("page box: centred, no decimals") << 0 << true << 1234.0 << "1.234"
                                                    << "1234";
    // 1234567.5 with 2 decimals gets padded to ',50' in both forms, and the thousands groups
    // appear only when painted.
    QTest::addRow("money") << 2 << true << 1234567.5 << "1.234.567,50"
                           << "1234567,50";
    // With separators off, the painted and edited forms are the same string.
    QTest::addRow("no separators") << 2 << false << 1234.5 << "1234,50"
                                   << "1234,50";
    QTest::addRow("negative") << 2 << true << -1234.5 << "-1.234,50"
                              << "-1234,50";
}

void TestNumEdit::unfocusedPainting()
{
    QFETCH(int, decimals);
    QFETCH(bool, separators);
    QFETCH(double, value);
    QFETCH(QString, painted);
    QFETCH(QString, editing);

    // Every row is centred. cleanup restores right alignment afterwards.
    edit_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    edit_->setDecimals(decimals);
    edit_->setShowSeparator(separators);
    edit_->setValue(value);
    // setValue must not take focus. formattedText is the unfocused painted form only while the
    // edit stays unfocused.
    QVERIFY(!edit_->hasFocus());
    QCOMPARE(edit_->formattedText(), painted);
    QCOMPARE(edit_->text(), editing);
    // Painting unfocused must not touch the text.
    edit_->grab();
    // grab() above sent the widget through its painting while unfocused. This comparison proves
    // that the paint left text() in the editing form.
    QCOMPARE(edit_->text(), editing);
    edit_->setFocus();
    // Gaining focus shows the stored editing form unchanged.
    QCOMPARE(edit_->text(), editing);
}

void TestNumEdit::enteringShowsPlainNumberSelected()
{
    // The text is set with grouping and one decimal while the edit is unfocused. Entering the edit
    // must normalise it to the plain two-decimal form '1234,50'.
    edit_->setText(QStringLiteral("1.234,5"));
    // Shift+Tab from other_ moves focus back to edit_, the window's only other focusable widget.
    // Entry therefore happens by keyboard, not by setFocus.
    QTest::keyClick(other_, Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(edit_->hasFocus());
    QCOMPARE(edit_->text(), QStringLiteral("1234,50"));
    // Selected text equal to the whole text means everything is selected on entry, so the next key
    // replaces it.
    QCOMPARE(edit_->selectedText(), edit_->text());
}

void TestNumEdit::clickIntoUnfocusedBoxSelectsAll()
{
    edit_->setValue(42);
    QVERIFY(!edit_->hasFocus());
    // x=5 lands at the left edge of the right-aligned box, where a plain click would put the
    // caret. The test expects the whole '42,00' selected instead.
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(5, edit_->height() / 2));
    QVERIFY(edit_->hasFocus());
    QCOMPARE(edit_->selectedText(), QStringLiteral("42,00"));
    // A second click, into the focused box, places the caret as usual.
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(edit_->width() - 4, edit_->height() / 2));
    // No selection after the second click confirms that select-all happens only on entry.
    QVERIFY(!edit_->hasSelectedText());
}

void TestNumEdit::rangeCheckKeepsFocus()
{
    edit_->setMinValue(1);
    edit_->setMaxValue(10);
    // The spies count emissions. OnOutOfRange is expected for each exit attempt outside 1..10, and
    // exited only when the edit is actually left.
    QSignalSpy outOfRange(edit_, &TNumEdit::OnOutOfRange);
    QSignalSpy exited(edit_, &TNumEdit::exited);

    edit_->setFocus();
    edit_->selectAll();
    QTest::keyClicks(edit_, QStringLiteral("20"));
    // Tab with 20 out of range fires the signal once and does not exit. Focus stays and the text
    // is selected again as '20,00', so the next key replaces it.
    QTest::keyClick(edit_, Qt::Key_Tab);
    QCOMPARE(outOfRange.count(), 1);
    QCOMPARE(exited.count(), 0);
    QVERIFY(edit_->hasFocus());
    QCOMPARE(edit_->selectedText(), QStringLiteral("20,00"));

    QTest::keyClicks(edit_, QStringLiteral("0")); // replaces the selection: 0 is below 1
    QTest::keyClick(edit_, Qt::Key_Tab);
    QCOMPARE(outOfRange.count(), 2);
    QVERIFY(edit_->hasFocus());

    QTest::keyClicks(edit_, QStringLiteral("10"));
    QTest::keyClick(edit_, Qt::Key_Tab);
    // The count stays at 2 because 10 equals MaxValue, so the upper bound is inclusive. exited
    // fires once and focus moves on to other_.
    QCOMPARE(outOfRange.count(), 2);
    QCOMPARE(exited.count(), 1);
    QVERIFY(other_->hasFocus());
}

// QTEST_MAIN creates the QApplication and runs the slots. The .moc include supplies the
// meta-object code that a Q_OBJECT class declared in a .cpp needs.
QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
