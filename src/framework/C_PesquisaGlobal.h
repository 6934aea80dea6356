#pragma once

#include "framework/LookupDialog.h"

#include <QVariantList>

class QLabel;

namespace framework {

// The first lookup variant. The caller writes its own statement into
// Query(), with a text parameter named "WordSearch" in a LIKE condition on
// the searchable column, sets ResultField and WordSearch, and calls Open. A
// search sets that parameter to the trimmed, upper-cased text as a
// "contains", "starts with" or "ends with" pattern and reopens the query.
class TF_PesquisaGlobal : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(ConnectionProvider connection, QWidget *parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // The caller's query, on the current session connection.
    data::Query &Query();

    int ResultField = 1;     // 1-based column returned in Result
    bool WordSearch = false; // show the search panel

    // Runs the dialog: on OK `Result` is column ResultField of the chosen row
    // and the whole row is kept for GetResults; on Cancel it is null.
    void Open(QVariant &Result);
    // Column `Index` (1-based) of the row chosen by the last OK.
    QVariant GetResults(int Index) const;
    QVariantList Results;

    ToolStrip *Panel_ToolBar = nullptr;
    SpeedButton *B_OK = nullptr;
    SpeedButton *B_Cancela = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr; // "Modo de Pesquisa:"
    QLineEdit *Word_Search = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    QRadioButton *RadioButton1 = nullptr; // "Conteúdo"
    QRadioButton *RadioButton2 = nullptr; // "Iniciado por"
    QRadioButton *RadioButton3 = nullptr; // "Finalizado por"
    DBGrid *DBGrid1 = nullptr;
    data::DataSource *DataSource1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr; // "&Pesquisar", F3
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;   // menu of the search panel
    QAction *Pesquisar2 = nullptr; // "&Localizar", Enter on the panel

public slots:
    void B_OKClick();
    void B_CancelaClick();
    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void retranslateUi();

private:
    bool FormKeyPress(QKeyEvent *key);
    void setSearchParameter();

    ConnectionProvider connection_;
    std::unique_ptr<data::Query> query_;
    data::DataSetModel *model_ = nullptr;
    KeyPreview *keyPreview_ = nullptr;
};

} // namespace framework
