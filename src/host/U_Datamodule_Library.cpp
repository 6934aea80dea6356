/*
 * Reads the module's INI settings and runs the session connection. The connection is either
 * borrowed from the host by its Qt connection name or opened on first use from those settings. The
 * file also loads the grid kit's optional translation file. TDataModule_Library ties these
 * together: its Database1 calls Database1AfterConnect only when it opens a connection of its own,
 * and that step sets the role, the server's NLS parameters and the current company. The data
 * module's constructor installs the grid translation, and its destructor removes it.
 */
#include "host/U_Datamodule_Library.h"

#include "platform/backends/Backends.h"
#include "session/ServerRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QSqlDriver>

namespace host {

// ---------------------------------------------------------------- configuration

ModuleConfiguration ModuleConfiguration::read(const QString &iniFile)
{
    ModuleConfiguration configuration;
    // An empty path or a file that does not exist gives default settings, so every field is an
    // empty string and no error is raised.
    if (iniFile.isEmpty() || !QFile::exists(iniFile))
        return configuration;
    QSettings settings(iniFile, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("database"));
    configuration.databaseLocation = settings.value(QStringLiteral("location")).toString();
    configuration.databasePassword = settings.value(QStringLiteral("password")).toString();
    configuration.role = settings.value(QStringLiteral("role")).toString();
    settings.endGroup();
    // The layout key is outside the [database] group, so it is read by its full
    // "import/layout_txt" path after endGroup.
    configuration.layoutTxt = settings.value(QStringLiteral("import/layout_txt")).toString();
    return configuration;
}

// ---------------------------------------------------------------- Database1

SessionDatabase::SessionDatabase(ModuleConfiguration configuration, AfterConnect afterConnect)
    : configuration_(std::move(configuration)),
      afterConnect_(std::move(afterConnect)), params_{QStringLiteral("DEFAULT COMPANY=1")}
{}

SessionDatabase::~SessionDatabase()
{
    try {
        // close() can throw from backends::close; the empty catch keeps that exception from
        // leaving the destructor.
        close();
    } catch (...) {
    }
}

void SessionDatabase::setParams(const QStringList &params)
{
    // The after-connect step reads these lines when it connects, so DBSync detaches first, sets
    // them, and attaches again.
    if (isAttached() || isConnected())
        throw data::DatabaseError(
            QStringLiteral("Os parâmetros de %1 não podem mudar com a conexão aberta.").arg(DatabaseName));
    params_ = params;
}

QString SessionDatabase::paramValue(const QString &name) const
{
    for (const QString &line : params_) {
        const qsizetype eq = line.indexOf(u'=');
        // Only the text before the first '=' is the name, so the line "DEFAULT COMPANY=1" matches
        // "default company" and yields "1". Lines without '=' are skipped.
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void SessionDatabase::attach(const QString &connectionName)
{
    const data::Connection host(connectionName); // throws for an unknown name
    if (!host.isValid())
        throw data::DatabaseError(
            QStringLiteral("A conexão de banco de dados %1 não está aberta.").arg(connectionName));
    // close() drops any earlier attachment and closes a connection of its own, so only one source
    // is in use at a time.
    close();
    attachedTo_ = connectionName;
}

void SessionDatabase::detach()
{
    attachedTo_.clear();
}

void SessionDatabase::close()
{
    detach();
    if (ownConnection_) {
        ownConnection_ = false;
        backends::close(DatabaseName);
    }
}

data::Connection SessionDatabase::connection()
{
    // An attachment takes precedence. Without one, the own connection is opened only on the first
    // call that needs it.
    if (isAttached())
        return data::Connection(attachedTo_);
    if (!ownConnection_)
        connectByItself();
    return data::Connection(DatabaseName);
}

void SessionDatabase::connectByItself()
{
    if (configuration_.databaseLocation.isEmpty())
        throw data::DatabaseError(QStringLiteral(
            "Nenhuma conexão de banco de dados foi recebida e a configuração do módulo não indica um banco."));
    backends::Location location = backends::parseLocation(configuration_.databaseLocation);
    // A password in the INI file replaces whatever password the location string carried.
    if (!configuration_.databasePassword.isEmpty())
        location.password = configuration_.databasePassword;
    backends::open(location, DatabaseName);
    // The flag is set before the after-connect step so that close() in the catch also closes the
    // backend connection before the error is rethrown.
    ownConnection_ = true;
    try {
        if (afterConnect_)
            afterConnect_(*this);
    } catch (...) {
        close();
        throw;
    }
}

// ---------------------------------------------------------------- grid localizer

bool GridLocalizer::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    languages_.clear();
    texts_.clear();
    while (!file.atEnd()) {
        // Each line is trimmed. Blank lines and lines starting with ';' or '#' are treated as
        // comments.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Each "[name]" line starts a new language. languages_ and texts_ grow together, so
            // index i in both refers to the same section.
            languages_ << line.mid(1, line.size() - 2).trimmed();
            texts_.append(QHash<QString, QString>());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // eq > 0 skips lines that start with '='. Pairs that come before the first section are
        // dropped, and a repeated source text in one section keeps its last translation.
        if (eq > 0 && !texts_.isEmpty())
            texts_.last().insert(line.left(eq), line.mid(eq + 1));
    }
    return true;
}

bool GridLocalizer::selectLanguage(int index)
{
    if (index < 0 || index >= texts_.size())
        return false;
    // The selected section is copied, so a later loadFile leaves the active texts unchanged until
    // selectLanguage is called again.
    selected_ = texts_.at(index);
    return true;
}

void GridLocalizer::setActive(bool active)
{
    // Nothing happens when the state would not change or when no application object exists yet.
    if (active == active_ || !QCoreApplication::instance())
        return;
    // active_ is true only after a successful install. After deactivation it stays true if removal
    // failed.
    active_ = active ? QCoreApplication::installTranslator(this) : !QCoreApplication::removeTranslator(this);
}

QString GridLocalizer::translate(const char *, const char *sourceText, const char *, int) const
{
    // The context and plural count are ignored. An unknown source text returns an empty string,
    // which lets Qt fall back to the original text.
    return selected_.value(QString::fromUtf8(sourceText));
}

// ---------------------------------------------------------------- data module

TDataModule_Library::TDataModule_Library(const ModuleConfiguration &configuration, const QString &hostFolder,
                                         QObject *parent)
    : QObject(parent), Database1(configuration, [this](SessionDatabase &database) { Database1AfterConnect(database); })
{
    DataModuleCreate(hostFolder);
}

TDataModule_Library::~TDataModule_Library()
{
    cxLocalizer.setActive(false);
}

void TDataModule_Library::DataModuleCreate(const QString &hostFolder)
{
    const QString path = QDir(hostFolder).filePath(kGridTranslationFile);
    if (!QFile::exists(path))
        return; // the grid keeps its own texts
    // Index 1 is the second section in file order. A file with fewer than two sections leaves the
    // localizer inactive.
    if (cxLocalizer.loadFile(path) && cxLocalizer.selectLanguage(1))
        cxLocalizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect(SessionDatabase &database)
{
    const data::Connection conn(SessionDatabase::DatabaseName);
    // SQLite has no roles. The name is folded as an unquoted one would be.
    const QString role = database.configuration().role.toLower();
    // The role is lowercased and then quoted as an identifier, so "Orvik_User" is sent as the
    // quoted name orvik_user.
    if (!role.isEmpty() && conn.backend() == data::Backend::Postgres)
        conn.execute(QStringLiteral("SET ROLE ") +
                     conn.database().driver()->escapeIdentifier(role, QSqlDriver::FieldName));
    const session::ServerRoutines server(conn);
    server.setNlsParameters();
    bool ok = false;
    // The value is parsed with the current locale's number format. A missing or unparsable
    // parameter falls back to company 1.
    double empresa = QLocale().toDouble(database.paramValue(QStringLiteral("DEFAULT COMPANY")), &ok);
    if (!ok)
        empresa = 1;
    server.setCurrentCompany(empresa);
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    // If Data_Base() opens a connection of its own here, the after-connect step first sets the
    // parameter's company, and this call then replaces it.
    session::ServerRoutines(Data_Base()).setCurrentCompany(codigo_empresa);
}

} // namespace host
