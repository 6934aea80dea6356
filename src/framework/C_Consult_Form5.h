#pragma once

#include "framework/C_Form5.h"

class QPrintDialog;

namespace framework {

class DBGrid;

// A query-and-display window: locate, details, print and chart buttons, and
// ordering by a click on a grid title.
class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);

    QAction *ToolButton1 = nullptr; // divider
    SpeedButton *B_Localiza = nullptr;
    SpeedButton *b_detalhe = nullptr;
    SpeedButton *b_imprime = nullptr;
    SpeedButton *b_grafico = nullptr;

    // The printer dialog, created on first use.
    QPrintDialog *PrintDialog1();

    // Title click of a data grid (bind it to the grid's titleClick): orders
    // the grid's query by the clicked column, ascending.
    void CliqueTitulo(DBGrid *grid, int column);

public slots:
    // Commits the control being edited; derived windows call it first and
    // then run their query.
    virtual void B_LocalizaClick();

protected:
    void retranslateUi() override;

private:
    QPrintDialog *printDialog_ = nullptr;
};

} // namespace framework
