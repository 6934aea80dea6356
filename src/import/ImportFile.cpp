#include "import/ImportFile.h"

#include <QFileInfo>

namespace importer {

namespace messages {

QString arquivoNaoInformado()
{
    return QStringLiteral("É necessário informar um arquivo para ser importado !");
}

QString arquivoInexistente()
{
    return QStringLiteral("Arquivo Inexistente !");
}

QString arquivoNaoComum(const QString &path)
{
    return QStringLiteral("O caminho informado não é um arquivo comum e não pode ser importado "
                          "(é uma pasta, um dispositivo ou um pipe): %1")
        .arg(path);
}

QString arquivoIlegivel(const QString &path)
{
    return QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(path);
}

} // namespace messages

ImportOutcome verificaArquivo(const QString &path)
{
    if (path.trimmed().isEmpty())
        return ImportOutcome::error(messages::arquivoNaoInformado());
    const QFileInfo info(path);
    if (!info.exists())
        return ImportOutcome::error(messages::arquivoInexistente());
    if (!info.isFile())
        return ImportOutcome::error(messages::arquivoNaoComum(path));
    return {};
}

} // namespace importer
