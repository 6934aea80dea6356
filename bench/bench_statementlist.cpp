// The statement list window's search for one month, with five years of
// daily statements of 50 items for one account in the database (SQLite by
// default; ORVIK_TEST_BACKEND=postgres with a private server for the other
// backend). Target on SQLite: under 50 ms.
//   bench_statementlist [runs]
#include "BenchSupport.h"
#include "platform/data/Query.h"
#include "session/ServerRoutines.h"
#include "session/SessionRoutines.h"
#include "support/TestDatabase.h"
#include "windows/U_ExtratoBancario.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Inserts one statement per day, counting back from `last`, each with 50 items, inside one
// transaction committed at the end. It returns false at the first statement that fails.
bool fill(const data::Connection &conn, const QDate &last)
{
    QSqlDatabase db = conn.database();
    if (!db.transaction())
        return false;
    QSqlQuery header(db), item(db);
    header.prepare(QStringLiteral("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                                  "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM) "
                                  "VALUES (?, 1, ?, ?, 'A')"));
    item.prepare(QStringLiteral("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, "
                                "ID_EXTRATO_BANCARIO, CODIGO_HISTORICO_BANCARIO, DOCUMENTO, VALOR, "
                                "CODIGO_ESPECIE_MOVIMENTO) VALUES (?, ?, ?, ?, ?, ?)"));
    const char *situations[] = {"C", "C", "C", "D", "A"};
    qint64 itemId = 1000000;
    // 5 × 365 + 1 = 1,826 days, so 91,300 items. Header ids run 100000 to 101825 and item ids
    // 1000000 to 1091299.
    for (int day = 0; day < 5 * 365 + 1; ++day) {
        const qint64 id = 100000 + day;
        header.addBindValue(id);
        header.addBindValue(last.addDays(-day).toString(Qt::ISODate));
        // Situations cycle every five days; three in five statements get "C".
        header.addBindValue(QString::fromLatin1(situations[day % 5]));
        if (!header.exec())
            return false;
        for (int n = 0; n < 50; ++n) {
            // Items with n a multiple of 3 (0, 3, …, 48) are credits with history 8; that is 17 of
            // the 50, and the other 33 are debits with history 1.
            const bool debit = n % 3 != 0;
            item.addBindValue(itemId++);
            item.addBindValue(id);
            item.addBindValue(debit ? 1 : 8);
            item.addBindValue(QStringLiteral("DOC%1").arg(n));
            // The value runs from 10.00 for n = 0 to (1000 + 49 × 137) / 100 = 77.13 for n = 49.
            item.addBindValue(static_cast<double>(1000 + n * 137) / 100.0); // whole cents
            item.addBindValue(debit ? QStringLiteral("TAR") : QStringLiteral("CRE"));
            if (!item.exec())
                return false;
        }
    }
    return db.commit();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The default is 21 runs; an argument below 1 or not a number still gives one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    testsupport::TestDatabase db(testsupport::TestDatabase::WithDemoData);
    if (db.status() != testsupport::TestDatabase::Status::Ready) {
        std::printf("no database: %s\n", qPrintable(db.problem()));
        return 1;
    }
    const data::Connection conn = db.connection();
    session::ServerRoutines(conn).setCurrentCompany(1);
    // The reference date comes from session::DataHoraServidor, not the local clock.
    const QDate today = session::DataHoraServidor(conn).date();
    // The demo statements of account 1 lie in the last days: start before them.
    const QDate last = today.addDays(-30);
    if (!fill(conn, last)) {
        std::printf("could not fill the database\n");
        return 1;
    }

    windows::TF_ExtratoBancario w(conn, {});
    w.show();
    QApplication::processEvents();
    w.Edit_Conta->setText(QStringLiteral("45678"));
    w.PesquisarConta = true;
    // Called directly after PesquisarConta is set, instead of moving focus out of the field.
    w.Edit_ContaExit();
    // 400 days before `last` lies well inside the five filled years, so every day of the chosen
    // month has a statement.
    const QDate from = last.addDays(-400);
    w.DataInicial->setDate(QDate(from.year(), from.month(), 1));
    w.DataFinal->setDate(QDate(from.year(), from.month(), from.daysInMonth()));

    // Calls the click handler directly, so no input events are timed.
    const double ms = bench::medianMs(runs, {}, [&] { w.B_LocalizaClick(); });
    std::printf("%s: list window search, one month (%d statements of 50 items) of 5 years: %.2f ms "
                "(median of %d)\n",
                qPrintable(db.backendName()), w.MainTable->recordCount(), ms, runs);
    // A right result is one row per day of the month, and LANCAMENTO on the current row equal to
    // 50, each filled statement's item count.
    const bool ok = w.MainTable->recordCount() == from.daysInMonth() &&
                    w.MainTable->value(QStringLiteral("LANCAMENTO")).toInt() == 50;
    if (!ok)
        std::printf("unexpected list: %d rows\n", w.MainTable->recordCount());
    return ok ? 0 : 1;
}
