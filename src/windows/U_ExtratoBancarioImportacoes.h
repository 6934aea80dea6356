#pragma once

#include "framework/C_EntryGrid5.h"

#include <QVariant>

class QLabel;

namespace framework {
class DBGrid;
class SpeedButton;
} // namespace framework

namespace data {
class DataSource;
class Query;
} // namespace data

namespace windows {

class TF_ExtratoBancario;

// "Importações de Extrato Bancário": the imports of the statement list's
// account (every account when none is chosen), newest first, with the
// statements of the current one below. The original file can be saved back
// to disk, and an import undone whole.
class TF_ExtratoBancarioImportacoes : public framework::TF_EntryGrid5
{
    Q_OBJECT

public:
    // `sequencialContaCorrente` null: every account.
    TF_ExtratoBancarioImportacoes(const data::Connection &connection, const QVariant &sequencialContaCorrente,
                                  QWidget *parent = nullptr);

    framework::DBGrid *DBGrid1 = nullptr;        // the imports
    framework::DBGrid *DBGridExtratos = nullptr; // their statements
    data::Query *Q_Extratos = nullptr;
    data::DataSource *DS_Extratos = nullptr;
    framework::SpeedButton *B_SalvarArquivo = nullptr;
    framework::SpeedButton *B_DesfazerImportacao = nullptr;

    void B_SalvarArquivoClick();
    void B_DesfazerImportacaoClick();
    // Reads the list again.
    void B_LocalizaClick() override;

protected:
    void FormShow() override;
    void MainTableAfterOpen() override;
    void retranslateUi() override;

private:
    void buildQueries(const QVariant &sequencialContaCorrente);
    void buildToolStrip();
    void buildGrids();
    // The statements of the current import, and the commands it allows.
    void showCurrentImport();
    qint64 currentImport() const;

    QLabel *statementsCaption_ = nullptr;
};

// Adds "Histórico de importações..." (Ctrl+H) to the statement list's pop-up
// menu, opening the history of the list's account.
void addImportHistoryCommand(TF_ExtratoBancario &list);

} // namespace windows
