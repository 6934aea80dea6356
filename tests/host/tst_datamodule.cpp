// The session data module: a connection of its own when no host handed one
// over (after-connect steps, parameters), and the grid kit's translation file.
#include "host/U_Datamodule_Library.h"
#include "session/SessionRoutines.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace host;
using namespace session;

// Every test builds TDataModule_Library on the same temporary folder, which is also where the
// configuration and the grid translation file are written. Slots run on one test object, so the
// folder and anything written to it last until the whole run ends.
class TestDataModule : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    QString writeConfiguration(const QString &location)
    {
        const QString path = folder.filePath(QStringLiteral("orvikextrato.ini"));
        // QSettings is written, then synced before the path is returned, because
        // ModuleConfiguration::read opens the file while this QSettings object still exists.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("database/location"), location);
        settings.sync();
        return path;
    }

private slots:
    void connectsByItselfWithTheDefaultCompany()
    {
        testsupport::TestDatabase db(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(db);
        const ModuleConfiguration configuration =
            ModuleConfiguration::read(writeConfiguration(db.location().toString()));
        QCOMPARE(configuration.databaseLocation, db.location().toString());

        TDataModule_Library module(configuration, folder.path());
        SessionDatabase &database = module.Database1;
        // The list is set before the first Data_Base call so that the connection the module opens
        // for itself uses it. EmpresaAtual then gives 2, taken from DEFAULT COMPANY=2.
        database.setParams({QStringLiteral("LANGUAGE=2"), QStringLiteral("DEFAULT COMPANY=2")});
        QVERIFY(!database.isConnected());

        // Data_Base opens the module's own connection on first use: it is connected only after
        // this call, and it has SessionDatabase::DatabaseName as its name, not the name of the
        // test database's connection.
        const data::Connection own = module.Data_Base();
        QVERIFY(database.isConnected());
        QCOMPARE(own.name(), SessionDatabase::DatabaseName);
        QVERIFY(own.name() != db.connection().name());
        QCOMPARE(EmpresaAtual(own), QVariant(2));
        // The list is fixed while connected.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, database.setParams({}));

        database.close();
        QVERIFY(!database.isConnected());
        // The list can change only after close. A company that is not a number, here "muitas",
        // makes the next Data_Base reconnect with company 1.
        database.setParams({QStringLiteral("DEFAULT COMPANY=muitas")});
        QCOMPARE(EmpresaAtual(module.Data_Base()), QVariant(1)); // not a number: 1
    }

    // An INI file that does not exist leaves the module nothing to connect to. Data_Base throws
    // DatabaseError and Database1 stays unconnected.
    void withoutConfigurationThereIsNoConnection()
    {
        TDataModule_Library module(ModuleConfiguration::read(folder.filePath(QStringLiteral("absent.ini"))),
                                   folder.path());
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, module.Data_Base());
        QVERIFY(!module.Database1.isConnected());
    }

    void attachingNeedsAnOpenHostConnection()
    {
        TDataModule_Library module({}, folder.path());
        // attach takes the name of a host connection. When no open connection has that name it
        // throws, and isAttached stays false.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, module.Database1.attach(QStringLiteral("nenhuma")));
        QVERIFY(!module.Database1.isAttached());
    }

    // Before any setParams, "default company" in lower case already reads "1", so names match
    // without regard to case. With a duplicate name the first line wins (A gives 1, not 2). Only
    // the first "=" splits a line, so B gives "x=y". A name that is absent gives a null string.
    void paramValue()
    {
        SessionDatabase database({}, {});
        QCOMPARE(database.paramValue(QStringLiteral("default company")), QStringLiteral("1"));
        database.setParams({QStringLiteral("A=1"), QStringLiteral("B=x=y"), QStringLiteral("A=2")});
        QCOMPARE(database.paramValue(QStringLiteral("A")), QStringLiteral("1"));
        QCOMPARE(database.paramValue(QStringLiteral("B")), QStringLiteral("x=y"));
        QVERIFY(database.paramValue(QStringLiteral("C")).isNull());
    }

    // The module looks for kGridTranslationFile in its folder when it is built. With the file, the
    // section names become its languages in file order, and the entries of the Português section
    // translate Qt's own widget texts in any context, such as QLineEdit and QWidgetTextControl.
    void gridTranslationFile()
    {
        {
            TDataModule_Library module({}, folder.path());
            QVERIFY(!module.cxLocalizer.isActive()); // no file: the grid's own texts
        }
        QFile file(folder.filePath(TDataModule_Library::kGridTranslationFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[English]\n&Copy=&Copy\n\n[Portugu\xc3\xaas]\n&Copy=&Copiar\nSelect All=Selecionar tudo\n");
        file.close();

        {
            TDataModule_Library module({}, folder.path());
            QVERIFY(module.cxLocalizer.isActive());
            QCOMPARE(module.cxLocalizer.languages(),
                     (QStringList{QStringLiteral("English"), QStringLiteral("Português")}));
            // The entry at position 1 of the file.
            QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copiar"));
            QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "Select All"),
                     QStringLiteral("Selecionar tudo"));
        }
        // Once the inner module is destroyed its translations are gone, and "&Copy" is
        // untranslated again.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copy"));
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
