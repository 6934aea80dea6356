#include "import/Outcome.h"

namespace import::messages {

QString invalidFileStructure()
{
    return QStringLiteral("Estrutura do arquivo inválida!");
}

QString incompleteLot(qsizetype lot, qsizetype line)
{
    return QStringLiteral("Arquivo incompleto: falta o trailer do lote %1 (registro 5), que "
                          "começa na linha %2.")
        .arg(lot)
        .arg(line);
}

QString incompleteFile()
{
    return QStringLiteral("Arquivo incompleto: falta o trailer do arquivo (registro 9).");
}

QString invalidOfxStructure()
{
    return QStringLiteral("Estrutura do Arquivo inválida! ");
}

QString noDataInPeriod()
{
    return QStringLiteral("Não existe dados para o período selecionado.! ");
}

QString unregisteredSpecies(const QString &code)
{
    return QStringLiteral("A Espécie de Movimento ") + code +
           QStringLiteral(" não foi Cadastrada. Por favor, verique!");
}

QString reconciledDaysRefusal(const QStringList &days)
{
    return QStringLiteral("Processo Cancelado!") + QLatin1Char('\n') +
           QStringLiteral(" ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) ") +
           days.join(QLatin1Char(',')) +
           QStringLiteral(" conciliado(s). É Necessário Desfazer a Conciliação Manualmente. "
                          "Por favor verifique!");
}

QString invalidNumber(qsizetype line, const QString &field, const QString &text)
{
    return QStringLiteral("Linha %1, campo %2: \"%3\" não é um número válido.")
        .arg(line)
        .arg(field, text);
}

QString invalidDate(qsizetype line, const QString &field, const QString &text)
{
    return QStringLiteral("Linha %1, campo %2: \"%3\" não é uma data válida.")
        .arg(line)
        .arg(field, text);
}

QString incompleteTransaction(qsizetype startLine, qsizetype lineCount, qsizetype position)
{
    const QString lines =
        lineCount == 1 ? QStringLiteral("1 linha") : QStringLiteral("%1 linhas").arg(lineCount);
    if (position > 0) {
        return QStringLiteral("A transação %1, que começa na linha %2, continua além do fim do "
                              "arquivo (%3).")
            .arg(position)
            .arg(startLine)
            .arg(lines);
    }
    return QStringLiteral("A transação que começa na linha %1 continua além do fim do arquivo "
                          "(%2).")
        .arg(startLine)
        .arg(lines);
}

QString transactionWithoutField(qsizetype startLine, const QString &tag, qsizetype position)
{
    if (position > 0) {
        return invalidOfxStructure() +
               QStringLiteral("A transação %1, que começa na linha %2, não tem %3.")
                   .arg(position)
                   .arg(startLine)
                   .arg(tag);
    }
    return invalidOfxStructure() +
           QStringLiteral("A transação que começa na linha %1 não tem %2.").arg(startLine).arg(tag);
}

QString invalidBankCode(const QString &bankCode)
{
    return QStringLiteral("O código do banco \"%1\" não é um número válido.").arg(bankCode);
}

} // namespace import::messages
