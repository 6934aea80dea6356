#pragma once

#include "framework/C_DetailGrid5.h"
#include "statements/ItemChecks.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QRadioButton;
class QToolBar;

namespace data {
class DataSetModel;
class DataSource;
class Query;
} // namespace data

namespace framework {
class DBEdit;
class DBGrid;
class SpeedButton;
} // namespace framework

namespace windows {

class TF_ExtratoBancario;

// "Detalhes Lançamento de Extrato Bancário": one statement (the current row
// of the list window's MainTable) with its items. Each item line is written
// as soon as it is saved; the header through the base's Grava.
class TF_ExtratoBancarioDetalhe : public framework::TF_DetailGrid5
{
    Q_OBJECT

public:
    explicit TF_ExtratoBancarioDetalhe(TF_ExtratoBancario *listWindow);
    ~TF_ExtratoBancarioDetalhe() override;

    // Header
    framework::DBEdit *DBEdit_NumeroConta = nullptr;
    framework::DBEdit *DBEdit_NomeConta = nullptr;
    framework::DBEdit *DBEdit_CodigoBanco = nullptr;
    framework::DBEdit *DBEdit_NomeBanco = nullptr;
    framework::DBEdit *DBEdit_CodigoAgencia = nullptr;
    framework::DBEdit *DBEdit_NomeAgencia = nullptr;
    framework::DBEdit *DBEdit_Data = nullptr;
    QGroupBox *DBRadioGroup_Situacao = nullptr;
    QRadioButton *RB_Aberto = nullptr;
    QRadioButton *RB_Conciliado = nullptr;
    QRadioButton *RB_Divergente = nullptr;

    // Items
    data::Query *Q_Item = nullptr;
    data::DataSource *DS_Item = nullptr;
    framework::DBGrid *view = nullptr;
    data::DataSetModel *itemModel = nullptr;
    QToolBar *Panel_Itens = nullptr;
    framework::SpeedButton *b_Adiciona = nullptr;
    framework::SpeedButton *b_Modifica = nullptr;
    framework::SpeedButton *b_Exclui = nullptr;

    int plano_contas_unificado = 0;

    // The grid column of an item column, and back.
    int gridColumn(statements::items::ItemColumn column) const;
    statements::items::ItemColumn itemColumn(int gridColumn) const;
    bool columnEditable(statements::items::ItemColumn column) const;

    void AplicaPadraoHistorico();
    bool EspecieDiferente(const QVariant &codigoHistorico);
    void HabilitaColunas();
    // The lookup of the current cell's column (button or F3).
    void openLookup(statements::items::ItemColumn column);

    // An amount cell's text that reads no way or more than one: the
    // message, the cell kept open. Left by a click elsewhere, the cell is
    // closed first and opened again with the text as typed.
    void refuseAmount(const QString &typed);
    void refuseAmountLeft(const QString &typed);

    void b_AdicionaClick();
    void b_ModificaClick();
    void b_ExcluiClick();
    void B_GravaClick() override;
    void B_SairClick() override;

protected:
    void FormShow() override;
    void FormClose(QCloseEvent *event) override;
    void retranslateUi() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The constructor's steps.
    QWidget *createHeaderPanel(data::DataSource *header);
    void createItemsQuery(const data::Connection &conn);
    void createGrid();
    void createItemButtons();
    void connectControls();

    statements::items::ItemCheckContext checkContext() const;
    statements::items::ItemLine currentLine() const;
    // Applies a rule's outcome; a refusal shows its message and throws
    // data::Abort.
    void apply(const statements::items::CheckResult &result);
    void applyColumns(const statements::items::ColumnRules &rules);
    void focusColumn(statements::items::ItemColumn column);
    void cellLeft(int fromColumn);
    void Q_ItemNewRecord();
    void Q_ItemBeforePost();
    void Q_ItemAfterPost();
    void lockDate();
    void saveHeaderAndEdit();
    bool headerIsInsert() const;
    QString situacao() const;

    TF_ExtratoBancario *listWindow_;
    bool gridInsertAllowed_ = false;
    bool inCellCheck_ = false;
    int lastColumn_ = -1;
    bool amountRefused_ = false;
    bool amountRefusalShowing_ = false;
    bool amountRefusalPending_ = false;
    QLabel *accountCaption_ = nullptr;
    QLabel *bankCaption_ = nullptr;
    QLabel *agencyCaption_ = nullptr;
    QLabel *captionData_ = nullptr;
};

} // namespace windows
