#pragma once

#include "platform/data/Connection.h"
#include "platform/widgets/Language.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <functional>

namespace host {

// The module's deployment settings, kept in its configuration file (an INI
// file), never in the code:
//
//   [database]
//   location = postgresql://user@server:5432/dbname   (or a SQLite folder)
//   password = ...
//   role = orvik_user
//
// They serve only the connection the module opens by itself when no host
// has handed one over.
struct ModuleConfiguration
{
    QString databaseLocation;
    QString databasePassword;
    QString role; // enabled after connecting (PostgreSQL: SET ROLE, by membership)
    // [import] layout_txt: the TXT layout document the import dialog opens
    // (empty: the one installed with the program).
    QString layoutTxt;

    // Missing file or keys: empty settings.
    static ModuleConfiguration read(const QString &iniFile);
};

// `Database1`: the one session connection of the module, under the alias
// "Data_Base". Attached, it is the host's open connection (its Qt connection
// name is the handle); otherwise it opens a connection of its own from the
// module's configuration the first time a statement needs it, and then runs
// the after-connect step.
class SessionDatabase
{
public:
    static inline const QString DatabaseName = QStringLiteral("Data_Base");

    using AfterConnect = std::function<void(SessionDatabase &)>;
    SessionDatabase(ModuleConfiguration configuration, AfterConnect afterConnect);
    ~SessionDatabase();
    SessionDatabase(const SessionDatabase &) = delete;
    SessionDatabase &operator=(const SessionDatabase &) = delete;

    // Parameter lines NAME=VALUE. The list cannot change while attached or
    // connected.
    const ModuleConfiguration &configuration() const { return configuration_; }

    const QStringList &Params() const { return params_; }
    void setParams(const QStringList &params);
    // The value of the first line whose name matches (case-insensitive), or
    // a null string.
    QString paramValue(const QString &name) const;

    // Adopts the host's open connection; throws data::DatabaseError when no
    // open connection has that name. The after-connect step does not run.
    void attach(const QString &connectionName);
    void detach();
    bool isAttached() const { return !attachedTo_.isEmpty(); }
    // A connection of its own is open.
    bool isConnected() const { return ownConnection_; }
    // Detaches, or closes its own connection.
    void close();

    // The session: the attached connection, or its own, opened now if need be.
    data::Connection connection();

private:
    void connectByItself();

    ModuleConfiguration configuration_;
    AfterConnect afterConnect_;
    QStringList params_;
    QString attachedTo_;
    bool ownConnection_ = false;
};

// The grid kit's own texts in another language, from an optional INI file
// beside the host program: one section per language, in file order, each
// line "source text=translation". Only the selected language is used.
class GridLocalizer : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    bool loadFile(const QString &path); // false when the file cannot be read
    QStringList languages() const { return languages_; }
    bool selectLanguage(int index);
    bool isActive() const { return active_; }
    void setActive(bool active);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return selected_.isEmpty(); }

private:
    QStringList languages_;
    QList<QHash<QString, QString>> texts_;
    QHash<QString, QString> selected_;
    bool active_ = false;
};

// The session data module: the connection Database1 with its alias, the
// language dispatcher and the grid kit's localizer. Created at load, released
// by LibExit.
class TDataModule_Library : public QObject
{
    Q_OBJECT

public:
    // hostFolder: where the grid kit's translation file is looked for (the
    // host program's folder).
    TDataModule_Library(const ModuleConfiguration &configuration, const QString &hostFolder, QObject *parent = nullptr);
    ~TDataModule_Library() override;

    static inline const QString kGridTranslationFile = QStringLiteral("traducaodevexpress.ini");

    SessionDatabase Database1;
    widgets::LanguageSwitcher siLangDispatcher_Main;
    GridLocalizer cxLocalizer;

    // Every query of the module runs here.
    data::Connection Data_Base() { return Database1.connection(); }

    // Makes the company the session's current one.
    void SetEmpresa(double codigo_empresa);

private:
    void DataModuleCreate(const QString &hostFolder);
    void Database1AfterConnect(SessionDatabase &database);
};

} // namespace host
