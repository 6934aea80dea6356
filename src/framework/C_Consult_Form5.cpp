/*
 * Extends the single form with consult buttons for locate, details, print and chart, each inserted
 * before the exit button so that exit stays at the right end. Only locate is connected here, to
 * commit the control being edited. retranslateUi sets every caption and hint, and a click on a
 * grid title reorders that grid's query.
 */
#include "framework/C_Consult_Form5.h"

#include "framework/DBGrid.h"
#include "framework/KeyPreview.h"
#include "framework/SpeedButton.h"
#include "framework/TitleClick.h"
#include "framework/ToolStrip.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"

#include <QPrintDialog>

namespace framework {

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // The consult buttons come first; "&Sair" stays at the right end.
    B_Localiza = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Search, B_Sair);
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    b_detalhe = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Details, B_Sair);
    b_detalhe->setObjectName(QStringLiteral("b_detalhe"));
    b_imprime = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Print, B_Sair);
    b_imprime->setObjectName(QStringLiteral("b_imprime"));
    b_grafico = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Chart, B_Sair);
    b_grafico->setObjectName(QStringLiteral("b_grafico"));
    b_grafico->setVisible(false);
    ToolButton1 = Panel_ToolBar->addDivider(B_Sair);

    connect(B_Localiza, &QAction::triggered, this, &TF_Consult_Form5::B_LocalizaClick);

    // Called qualified, so that this class's texts are set during construction.
    TF_Consult_Form5::retranslateUi();
}

void TF_Consult_Form5::retranslateUi()
{
    // The base texts come first, so that the hint set on B_Sair here replaces the base one.
    TF_Single_Form5::retranslateUi();
    B_Sair->setHint(tr("Fechar a janela"));
    B_Localiza->setCaption(tr("&Localizar"));
    B_Localiza->setHint(tr("Localiza um registro"));
    b_detalhe->setCaption(tr("&Detalhes"));
    b_detalhe->setHint(tr("Exibir detalhes do item selecionado"));
    b_imprime->setCaption(tr("&Imprime"));
    b_imprime->setHint(tr("Imprimir os dados da consulta"));
    b_grafico->setCaption(tr("&Gráfico"));
    b_grafico->setHint(tr("Exibir o gráfico da consulta"));
}

void TF_Consult_Form5::B_LocalizaClick()
{
    clearActiveControl(this);
}

QPrintDialog *TF_Consult_Form5::PrintDialog1()
{
    // Created on the first call with the window as its parent; every later call returns the same
    // dialog.
    if (!printDialog_)
        printDialog_ = new QPrintDialog(this);
    return printDialog_;
}

} // namespace framework

namespace framework {

void TF_Consult_Form5::CliqueTitulo(DBGrid *grid, int column)
{
    widgets::guarded([&] {
        // A grid whose data set is not a data::Query is left as it is.
        if (auto *query = qobject_cast<data::Query *>(grid->dataSet())) {
            openOrderedByTitle(*query, grid->fieldName(column), TitleOrdering::Consult);
            // Reached only when the reorder did not throw, so the marked column always matches the
            // query's order.
            grid->showOrderColumn(column);
        }
    });
}

} // namespace framework
