// HabilitaControles over real widgets: what is made read-only, what is
// disabled, what is left alone, at any depth.
#include "host/WidgetRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

class TestHabilitaControles : public QObject
{
    Q_OBJECT

private slots:
    void disableAndEnableAgain()
    {
        // The panel mixes editors, buttons, a label and containers nested two levels deep, so the
        // recursion and the choice of kind for each control can be seen together.
        QWidget panel;
        auto *edit = new QLineEdit(&panel);
        auto *memo = new QPlainTextEdit(&panel);
        auto *button = new QPushButton(&panel);
        auto *speed = new QToolButton(&panel);
        auto *check = new QCheckBox(&panel);
        auto *label = new QLabel(QStringLiteral("Conta"), &panel);
        auto *spin = new QSpinBox(&panel); // another editor: left alone
        auto *inner = new QWidget(&panel);
        auto *innermost = new QWidget(inner);
        auto *date = new QDateEdit(innermost); // two panels deep
        auto *radio = new QRadioButton(innermost);
        auto *combo = new QComboBox(inner);
        auto *grid = new QTableView(inner);

        // The panel and the inner containers stay enabled. If they were disabled, every child
        // would report isEnabled false and the label and spin box checks would fail.
        host::HabilitaControles(&panel, false);
        QVERIFY(edit->isEnabled());
        // A line edit is made read-only instead of disabled, so it stays enabled.
        QVERIFY(edit->isReadOnly());
        for (QWidget *w : std::initializer_list<QWidget *>{memo, button, speed, check, date, radio, combo, grid})
            QVERIFY2(!w->isEnabled(), w->metaObject()->className());
        QVERIFY(label->isEnabled());
        QVERIFY(spin->isEnabled());
        QVERIFY(inner->isEnabled());
        QVERIFY(innermost->isEnabled());
        // The date edit's own text field is part of it, not a control of its own.
        const auto dateText = date->findChild<QLineEdit *>();
        QVERIFY(dateText);
        QVERIFY(!dateText->isReadOnly());

        // Passing true undoes exactly what false did: the line edit is writable again and every
        // control that was disabled is enabled again.
        host::HabilitaControles(&panel, true);
        QVERIFY(!edit->isReadOnly());
        for (QWidget *w : std::initializer_list<QWidget *>{memo, button, speed, check, date, radio, combo, grid})
            QVERIFY2(w->isEnabled(), w->metaObject()->className());
    }

    void nothingToDo()
    {
        // A null root is accepted and nothing happens. A widget with no children is left enabled
        // itself.
        host::HabilitaControles(nullptr, false);
        QWidget empty;
        host::HabilitaControles(&empty, false);
        QVERIFY(empty.isEnabled());
    }
};

QTEST_MAIN(TestHabilitaControles)
#include "tst_habilitacontroles.moc"
