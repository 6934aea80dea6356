// The criteria filter dialog driven with keys and clicks on a real list
// query, on both backends: the rows become the WHERE section before the
// ordering section, the server checks them first, bad values keep the
// dialog open with the rows as typed, cancel changes nothing, and a master
// list's remembered rows come and go with a successful run only.
#include "DialogDriver.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/SpeedButton.h"
#include "framework/SqlMarkers.h"
#include "framework/ToolStrip.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/Language.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <memory>

using namespace framework;
using testsupport::choose;

namespace {

const QString W = QStringLiteral("/* Clausula WHERE */");
const QString O = QStringLiteral("/* Clausula ORDER BY */");

struct Row
{
    QString conector, campo, operador, valor1, valor2;
};
using Rows = QList<Row>;

// Enters the rows as a user does: the navigator's insert puts a new row
// before the current one, so they are entered from the last to the first.
void enterRows(TF_FiltroGlobal2 &dialog, const Rows &rows, const std::function<QString(QString)> &column)
{
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        QTest::mouseClick(dialog.navigatorInsert, Qt::LeftButton);
        const TF_FiltroGlobal2::RowPanel panel = dialog.rowPanel(-1);
        QVERIFY(panel.panel);
        QVERIFY(choose(panel.DBComboBox3, it->conector));
        QVERIFY(choose(panel.DBComboBox1, column(it->campo)));
        QVERIFY(choose(panel.DBComboBox2, it->operador));
        QTest::mouseClick(panel.DBEdit1, Qt::LeftButton);
        QTest::keyClicks(panel.DBEdit1, it->valor1);
        QTest::mouseClick(panel.DBEdit2, Qt::LeftButton);
        QTest::keyClicks(panel.DBEdit2, it->valor2);
    }
}

void clickStrip(TF_FiltroGlobal2 &dialog, QAction *button)
{
    QTest::mouseClick(dialog.Panel_ToolBar->ToolBar1->widgetForAction(button), Qt::LeftButton);
}

// Runs `actions` on the filter dialog once it is up; cancels it afterwards
// if it is still open.
template<typename Actions> void onFilterDialog(Actions actions)
{
    QTimer::singleShot(0, [actions] {
        auto *dialog = qobject_cast<TF_FiltroGlobal2 *>(QApplication::activeModalWidget());
        if (!dialog || !QTest::qWaitForWindowActive(dialog)) {
            QTest::qFail("no filter dialog", __FILE__, __LINE__);
            return;
        }
        actions(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

} // namespace

Q_DECLARE_METATYPE(Rows)

class TestFiltroDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    std::unique_ptr<data::Query> list;
    QStringList orderedText; // the list's text after a title click on ID

    // A column as the list query reports it (PostgreSQL: lower case).
    QString column(const QString &name) const { return list->fieldByName(name).name(); }
    QStringList ids()
    {
        QStringList values;
        for (int row = 0; row < list->recordCount(); ++row)
            values << list->valueAt(row, list->fieldByName(QStringLiteral("ID")).index()).toString();
        return values;
    }
    std::function<QString(QString)> columnOf()
    {
        return [this](const QString &name) { return column(name); };
    }

private slots:
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>();
        ORVIK_REQUIRE_DATABASE(*db);
        data::Connection c = db->connection();
        c.execute(QStringLiteral("CREATE TABLE T_ITEM (ID INTEGER, NOME VARCHAR(40), VALOR NUMERIC(15,2), DIA DATE)"));
        struct Item
        {
            int id;
            const char *nome;
            int valor;
            QDate day;
        };
        const Item items[] = {{1, "Alfa", 10, QDate(2024, 1, 5)},
                              {2, "abacate", 20, QDate(2024, 1, 20)},
                              {3, "D'Avila", 30, QDate(2024, 2, 10)},
                              {4, "Beta", 40, QDate(2024, 1, 31)},
                              {5, "abc", 50, QDate()}};
        for (const Item &i : items)
            c.execute(QStringLiteral("INSERT INTO T_ITEM (ID, NOME, VALOR, DIA) VALUES (:ID, :NOME, :VALOR, :DIA)"),
                      {{QStringLiteral("ID"), i.id},
                       {QStringLiteral("NOME"), QString::fromUtf8(i.nome)},
                       {QStringLiteral("VALOR"), i.valor},
                       {QStringLiteral("DIA"), i.day.isValid() ? QVariant(i.day) : QVariant()}});

        const QStringList base{"SELECT * FROM (", "SELECT ID, NOME, VALOR, DIA FROM T_ITEM WHERE ID > :MINIMO", ") T"};
        list = std::make_unique<data::Query>(c, base);
        list->setParam(QStringLiteral("MINIMO"), 0);
        list->open();
        // the ordering a title click chose before filtering
        list->setSql(orderedByTitle(base, column(QStringLiteral("ID")), TitleOrdering::List));
        list->open();
        orderedText = list->sql();
    }
    void cleanup()
    {
        list.reset();
        db.reset();
    }

    void filters_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("expectedIds");

        // clang-format off
        QTest::addRow("INICIADO on text") << Rows{{"E", "NOME", "INICIADO", "ab", ""}} << QStringList{"2", "5"};
        QTest::addRow("E then OU: (A AND B) OR C")
            << Rows{{"E", "ID", "MAIOR", "1", ""}, {"E", "VALOR", "MENOR", "40", ""}, {"OU", "NOME", "IGUAL", "Alfa", ""}}
            << QStringList{"1", "2", "3"};
        QTest::addRow("ENTRE on dates") << Rows{{"E", "DIA", "ENTRE", "01/01/2024", "31/01/2024"}}
            << QStringList{"1", "2", "4"};
        QTest::addRow("DENTRO on text") << Rows{{"E", "NOME", "DENTRO", "Alfa,Beta", ""}} << QStringList{"1", "4"};
        QTest::addRow("DENTRO on numbers") << Rows{{"E", "ID", "DENTRO", "1, 3,5", ""}} << QStringList{"1", "3", "5"};
        QTest::addRow("a single quote in the value") << Rows{{"E", "NOME", "IGUAL", "D'Avila", ""}} << QStringList{"3"};
        QTest::addRow("quote and statement text") << Rows{{"E", "NOME", "IGUAL", "x' OR '1'='1", ""}} << QStringList{};
        QTest::addRow("NULO") << Rows{{"E", "DIA", "NULO", "", ""}} << QStringList{"5"};
        QTest::addRow("decimal comma") << Rows{{"E", "VALOR", "MAIOR IGUAL", "20,50", ""}}
            << QStringList{"3", "4", "5"};
        QTest::addRow("grouped number") << Rows{{"E", "VALOR", "ENTRE", "0,00", "1.000,00"}}
            << QStringList{"1", "2", "3", "4", "5"};
        // clang-format on
    }

    // The rows become the WHERE section, the ordering stays last, the list
    // reopens with its parameter.
    void filters()
    {
        QFETCH(Rows, rows);
        TF_FiltroGlobal2 dialog;
        widgets::MessageRecorder messages;
        onFilterDialog([&](TF_FiltroGlobal2 &d) {
            enterRows(d, rows, columnOf());
            clickStrip(d, d.B_OK);
        });
        dialog.Filtro(*list);
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(dialog.OK);
        QVERIFY(list->isActive());
        QTEST(ids(), "expectedIds");

        const QStringList sql = list->sql();
        QCOMPARE(sql.mid(0, 3), orderedText.mid(0, 3));
        QCOMPARE(sql.at(3), W);
        QCOMPARE(sql.at(4), QStringLiteral("WHERE "));
        QCOMPARE(sql.size(), 5 + rows.size() + 2);
        QCOMPARE(sql.mid(sql.size() - 2),
                 orderedText.mid(orderedText.size() - 2)); // marker and ORDER BY
        QCOMPARE(sql.count(W), 1);
        QCOMPARE(list->param(QStringLiteral("MINIMO")).toInt(), 0);
        QVERIFY(dialog.ParametersValues.isEmpty());
    }

    // Confirming with no rows removes the previous filter and keeps the
    // ordering.
    void noRowsRemovesFilter()
    {
        {
            TF_FiltroGlobal2 dialog;
            onFilterDialog([&](TF_FiltroGlobal2 &d) {
                enterRows(d, {{"E", "NOME", "INICIADO", "ab", ""}}, columnOf());
                clickStrip(d, d.B_OK);
            });
            dialog.Filtro(*list);
            QCOMPARE(ids(), (QStringList{"2", "5"}));
        }
        TF_FiltroGlobal2 dialog;
        data::MemTable &rows = *dialog.Q_Criterio;
        rows.append();
        rows.post(); // one row, deleted in the dialog
        onFilterDialog([&](TF_FiltroGlobal2 &d) {
            QCOMPARE(d.rowPanelCount(), 1);
            QTest::mouseClick(d.navigatorDelete, Qt::LeftButton);
            QCOMPARE(d.rowPanelCount(), 0);
            clickStrip(d, d.B_OK);
        });
        dialog.Filtro(*list);
        QVERIFY(dialog.OK);
        QCOMPARE(list->sql(), orderedText.mid(0, 3) + orderedText.mid(orderedText.size() - 2));
        QCOMPARE(ids(), (QStringList{"1", "2", "3", "4", "5"}));
    }

    // Bad values give their message, naming the column and the value; the
    // dialog stays open with the rows as typed, and the list as it was.
    void badValuesChangeNothing_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        const QString badDate = QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA\n\rCampo %1: \"%2\"");
        const QString badNumber = QStringLiteral("Número Inválido!\n\rFormato válido : 1.000,00\n\rCampo %1: \"%2\"");
        // clang-format off
        QTest::addRow("not a date") << Rows{{"E", "DIA", "IGUAL", "31/02/2024", ""}} << "DIA"
            << badDate.arg("%1", "31/02/2024");
        QTest::addRow("pattern on a date") << Rows{{"E", "DIA", "INICIADO", "01", ""}} << "DIA" << badDate.arg("%1", "01");
        QTest::addRow("second date of ENTRE") << Rows{{"E", "DIA", "ENTRE", "01/01/2024", "amanha"}} << "DIA"
            << badDate.arg("%1", "01/01/2024 / amanha");
        QTest::addRow("a point is no decimal mark") << Rows{{"E", "VALOR", "MAIOR", "10.5", ""}} << "VALOR"
            << badNumber.arg("%1", "10.5");
        QTest::addRow("pattern on a number") << Rows{{"E", "ID", "CONTENDO", "1", ""}} << "ID"
            << QStringLiteral("Erro no Critério de Seleção!\n\rCONTENDO não se aplica ao campo numérico %1.");
        // every row's value is written before the test run: a bad date wins
        QTest::addRow("bad number, then bad date")
            << Rows{{"E", "VALOR", "MAIOR", "10.5", ""}, {"E", "DIA", "IGUAL", "amanha", ""}} << "DIA"
            << badDate.arg("%1", "amanha");
        // clang-format on
    }
    void badValuesChangeNothing()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, column);
        QFETCH(QString, message);
        TF_FiltroGlobal2 dialog;
        widgets::MessageRecorder messages;
        bool stillOpen = false;
        QList<Criterion> kept;
        onFilterDialog([&](TF_FiltroGlobal2 &d) {
            enterRows(d, rows, columnOf());
            clickStrip(d, d.B_OK);
            stillOpen = d.isVisible();
            kept = d.criteria();
        });
        dialog.Filtro(*list);
        QVERIFY(!dialog.OK);
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(messages.texts().first(), message.arg(this->column(column)));
        QCOMPARE(messages.messages().first().kind, widgets::MessageKind::Error);
        QVERIFY(stillOpen);
        QCOMPARE(kept.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(kept.at(i).CAMPO, this->column(rows.at(i).campo));
            QCOMPARE(kept.at(i).OPERADOR, rows.at(i).operador);
            QCOMPARE(kept.at(i).VALOR1, rows.at(i).valor1);
            QCOMPARE(kept.at(i).VALOR2, rows.at(i).valor2);
        }
        QCOMPARE(list->sql(), orderedText);
        QVERIFY(list->isActive());
        QCOMPARE(list->recordCount(), 5);
    }

    // The columns offered by the captions a master list gives (its grid's
    // titles), the criteria keeping the columns' names; a bad date keeps
    // the dialog open, and the date mended there filters the list.
    void captionsAndMendedDate()
    {
        TF_FiltroGlobal2 dialog;
        dialog.setColumns({{column(QStringLiteral("VALOR")), QStringLiteral("Valor do item")},
                           {column(QStringLiteral("DIA")), QStringLiteral("Dia do item")}});
        widgets::MessageRecorder messages;
        QStringList offered;
        QString firstColumn;
        bool openAfterBadDate = false, closedAfterMending = false;
        onFilterDialog([&](TF_FiltroGlobal2 &d) {
            QTest::mouseClick(d.navigatorInsert, Qt::LeftButton);
            const TF_FiltroGlobal2::RowPanel row = d.rowPanel(-1);
            for (int i = 0; i < row.DBComboBox1->count(); ++i)
                offered << row.DBComboBox1->itemText(i);
            firstColumn = d.criteria().first().CAMPO;
            QVERIFY(choose(row.DBComboBox1, QStringLiteral("Dia do item")));
            QTest::mouseClick(row.DBEdit1, Qt::LeftButton);
            QTest::keyClicks(row.DBEdit1, QStringLiteral("32/01/2024"));
            clickStrip(d, d.B_OK);
            openAfterBadDate = d.isVisible();
            QCOMPARE(QApplication::focusWidget(), row.DBEdit1); // on the value to mend
            QCOMPARE(row.DBEdit1->selectedText(), QStringLiteral("32/01/2024"));
            QTest::keyClicks(row.DBEdit1, QStringLiteral("20/01/2024"));
            clickStrip(d, d.B_OK);
            closedAfterMending = !d.isVisible();
        });
        dialog.Filtro(*list);
        QCOMPARE(offered, (QStringList{"Valor do item", "Dia do item"}));
        QCOMPARE(firstColumn, column(QStringLiteral("VALOR")));
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA\n\rCampo Dia do item: "
                                            "\"32/01/2024\"")});
        QVERIFY(openAfterBadDate);
        QVERIFY(closedAfterMending);
        QVERIFY(dialog.OK);
        QCOMPARE(dialog.criteria().first().CAMPO, column(QStringLiteral("DIA")));
        QCOMPARE(ids(), QStringList{"2"});
    }

    // A criteria text the server refuses fails the test run: the message,
    // and the list keeps its text.
    void serverRefusal()
    {
        // a list text that takes no WHERE after its last line
        const QStringList limited{"SELECT ID, NOME FROM T_ITEM", "LIMIT 10"};
        list->setSql(limited);
        list->open();
        TF_FiltroGlobal2 dialog;
        widgets::MessageRecorder messages;
        data::MemTable &rows = *dialog.Q_Criterio;
        rows.append();
        rows.fieldByName(QStringLiteral("CAMPO")).setValue(column(QStringLiteral("ID")));
        rows.fieldByName(QStringLiteral("VALOR1")).setValue(QStringLiteral("1"));
        rows.post();
        onFilterDialog([&](TF_FiltroGlobal2 &d) { clickStrip(d, d.B_OK); });
        dialog.Filtro(*list);
        QVERIFY(!dialog.OK);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Erro no Critério de Seleção!")});
        QCOMPARE(list->sql(), limited);
        QVERIFY(list->isActive());
    }

    // The master list's round trip: remembered rows come back in the
    // dialog; cancel and failures keep them; success replaces them.
    void rememberedCriteria()
    {
        data::MemTable remembered(TF_FiltroGlobal2::criterionFields());
        remembered.open();
        widgets::MessageRecorder messages;

        onFilterDialog([&](TF_FiltroGlobal2 &d) {
            enterRows(d, {{"E", "NOME", "INICIADO", "ab", ""}, {"OU", "ID", "IGUAL", "4", ""}}, columnOf());
            clickStrip(d, d.B_OK);
        });
        QVERIFY(TF_FiltroGlobal2::run(nullptr, *list, remembered));
        QCOMPARE(remembered.recordCount(), 2);
        QCOMPARE(ids(), (QStringList{"2", "4", "5"}));
        const QStringList filtered = list->sql();

        // shown again; cancel changes nothing
        onFilterDialog([&](TF_FiltroGlobal2 &d) {
            QCOMPARE(d.rowPanelCount(), 2);
            QCOMPARE(d.rowPanel(0).DBComboBox1->currentText(), column(QStringLiteral("NOME")));
            QCOMPARE(d.rowPanel(0).DBComboBox2->currentText(), QStringLiteral("INICIADO"));
            QCOMPARE(d.rowPanel(0).DBEdit1->text(), QStringLiteral("ab"));
            QCOMPARE(d.rowPanel(1).DBComboBox3->currentText(), QStringLiteral("OU"));
            QTest::mouseClick(d.navigatorDelete, Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Escape);
        });
        QVERIFY(!TF_FiltroGlobal2::run(nullptr, *list, remembered));
        QCOMPARE(remembered.recordCount(), 2);
        QCOMPARE(list->sql(), filtered);

        // a refused filter keeps them too
        onFilterDialog([&](TF_FiltroGlobal2 &d) {
            QTest::mouseClick(d.rowPanel(1).DBEdit1, Qt::LeftButton);
            QTest::keyClicks(d.rowPanel(1).DBEdit1, QStringLiteral("x"));
            clickStrip(d, d.B_OK);
        });
        QVERIFY(!TF_FiltroGlobal2::run(nullptr, *list, remembered));
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Número Inválido!\n\rFormato válido : 1.000,00\n\rCampo %1: \"4x\"")
                                 .arg(column(QStringLiteral("ID")))});
        QCOMPARE(remembered.valueAt(1, 3).toString(), QStringLiteral("4"));
        QCOMPARE(list->sql(), filtered);
        QCOMPARE(ids(), (QStringList{"2", "4", "5"}));
    }

    // In another language the connectors and operators are shown
    // translated; the criteria, and so the SQL, keep the Portuguese words.
    void translatedWords()
    {
        widgets::LanguageSwitcher language;
        QVERIFY(language.setLanguage(3));
        TF_FiltroGlobal2 dialog;
        onFilterDialog([&](TF_FiltroGlobal2 &d) {
            QTest::mouseClick(d.navigatorInsert, Qt::LeftButton);
            TF_FiltroGlobal2::RowPanel row = d.rowPanel(-1);
            QCOMPARE(row.DBComboBox3->currentText(), QStringLiteral("AND"));
            QCOMPARE(row.DBComboBox2->currentText(), QStringLiteral("EQUAL"));
            QVERIFY(choose(row.DBComboBox3, QStringLiteral("OR")));
            QVERIFY(choose(row.DBComboBox2, QStringLiteral("BETWEEN")));
            QVERIFY(!row.DBEdit2->isReadOnly());
            QCOMPARE(d.criteria().first().CONECTOR, QStringLiteral("OU"));
            QCOMPARE(d.criteria().first().OPERADOR, QStringLiteral("ENTRE"));
            QVERIFY(choose(row.DBComboBox2, QStringLiteral("STARTS WITH")));
            QCOMPARE(d.criteria().first().OPERADOR, QStringLiteral("INICIADO"));
        });
        dialog.Filtro(*list);
    }

    // A new row starts as E / first column / IGUAL; the value edits follow
    // the operator.
    void rowEditingRules()
    {
        TF_FiltroGlobal2 dialog;
        onFilterDialog([&](TF_FiltroGlobal2 &d) {
            QTest::mouseClick(d.navigatorInsert, Qt::LeftButton);
            TF_FiltroGlobal2::RowPanel row = d.rowPanel(-1);
            QCOMPARE(row.DBComboBox3->currentText(), QStringLiteral("E"));
            QCOMPARE(row.DBComboBox1->currentText(), column(QStringLiteral("ID")));
            QCOMPARE(row.DBComboBox2->currentText(), QStringLiteral("IGUAL"));
            QCOMPARE(row.DBComboBox2->itemText(0), QStringLiteral("CONTENDO")); // sorted

            QVERIFY(choose(row.DBComboBox2, QStringLiteral("ENTRE")));
            QTest::mouseClick(row.DBEdit1, Qt::LeftButton);
            QTest::keyClicks(row.DBEdit1, QStringLiteral("1"));
            QTest::mouseClick(row.DBEdit2, Qt::LeftButton);
            QVERIFY(!row.DBEdit2->isReadOnly());
            QTest::keyClicks(row.DBEdit2, QStringLiteral("3"));
            QCOMPARE(d.criteria().first().VALOR2, QStringLiteral("3"));

            QVERIFY(choose(row.DBComboBox2, QStringLiteral("IGUAL"))); // the second value goes
            QCOMPARE(row.DBEdit2->text(), QString());
            QTest::mouseClick(row.DBEdit2, Qt::LeftButton);
            QVERIFY(row.DBEdit2->isReadOnly());
            QCOMPARE(row.DBEdit2->cursor().shape(), Qt::ForbiddenCursor);
            QCOMPARE(d.criteria().first().VALOR1, QStringLiteral("1"));

            QVERIFY(choose(row.DBComboBox2, QStringLiteral("NULO"))); // both go
            QTest::mouseClick(row.DBEdit1, Qt::LeftButton);
            QVERIFY(row.DBEdit1->isReadOnly());
            QCOMPARE(d.criteria().first().VALOR1, QString());

            // Enter moves on to the next control
            row.DBComboBox3->setFocus();
            QTest::keyClick(row.DBComboBox3, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), row.DBComboBox1);
        });
        dialog.Filtro(*list);
        QVERIFY(!dialog.OK);
        QCOMPARE(list->sql(), orderedText);
    }
};

QTEST_MAIN(TestFiltroDialog)
#include "tst_filtrodialog.moc"
