#include "import/ImportFile.h"

#include <QFileInfo>

namespace import {

namespace messages {

QString noFileGiven()
{
    return QStringLiteral("É necessário informar um arquivo para ser importado !");
}

QString fileNotFound()
{
    return QStringLiteral("Arquivo Inexistente !");
}

QString notARegularFile(const QString &path)
{
    return QStringLiteral("O caminho informado não é um arquivo comum e não pode ser importado "
                          "(é uma pasta, um dispositivo ou um pipe): %1")
        .arg(path);
}

QString fileUnreadable(const QString &path)
{
    return QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(path);
}

} // namespace messages

ImportOutcome checkFile(const QString &path)
{
    if (path.trimmed().isEmpty())
        return ImportOutcome::error(messages::noFileGiven());
    const QFileInfo info(path);
    if (!info.exists())
        return ImportOutcome::error(messages::fileNotFound());
    if (!info.isFile())
        return ImportOutcome::error(messages::notARegularFile(path));
    return {};
}

} // namespace import
