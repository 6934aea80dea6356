#pragma once

#include "framework/FilterCriteria.h"

#include <QDialog>
#include <QPointer>
#include <QVariantList>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace data {
class DataSet;
class MemTable;
class Query;
} // namespace data

namespace framework {

class KeyPreview;
class SpeedButton;
class ToolStrip;

// The criteria filter of a master list: the user fills rows of connector,
// column, operator and values; on OK they become the WHERE section of the
// list query, checked on the server before the list reopens with it.
//
// A master list runs it in one call, keeping its remembered rows in a store
// built from criterionFields():
//
//     if (TF_FiltroGlobal2::run(this, *MainTable, *Q_Criterio_Filtro2))
//         ... the list was reopened with the new filter
class TF_FiltroGlobal2 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // The criterion row: CONECTOR (2), CAMPO (30), OPERADOR (15), VALOR1 (40),
    // VALOR2 (40), all text.
    static QList<data::FieldDef> criterionFields();
    // Empties `to` and copies every row of `from` into it, in order, field
    // by field by position.
    static void copyRows(data::DataSet &from, data::DataSet &to);
    // The whole round trip of a master list's filter button: a dialog owned
    // by `owner` gets the remembered rows, runs Filtro on `MainTable`, and on
    // success gives its rows back to `remembered`; released in every case.
    // `reference` (optional) points at the dialog while it is open. True
    // when the list was reopened with the new filter.
    // `columns` (optional) are the columns offered, by their captions.
    static bool run(QWidget *owner, data::Query &MainTable, data::DataSet &remembered,
                    QPointer<TF_FiltroGlobal2> *reference = nullptr, const QList<FilterColumn> &columns = {});

    // The columns the column lists offer, shown by their captions (a master
    // list gives its grid's). Unset, every column of the list query is
    // offered by its name.
    void setColumns(const QList<FilterColumn> &columns) { offered_ = columns; }

    // Runs the dialog on the list query: fill Q_Criterio first, read OK and
    // the rows after. "&OK" writes the rows as the text's WHERE section (the
    // ordering section stays last) and has the server test it; a value that
    // does not fit its column or criteria the server refuses give their
    // message and leave the dialog open with the rows as typed. Once
    // accepted, the list reopens with its parameters and OK is true. A
    // failure reopening the list propagates.
    void Filtro(data::Query &MTable);

    // The rows as they stand, in order.
    QList<Criterion> criteria() const;

    data::MemTable *Q_Criterio = nullptr;
    bool OK = false;
    QString CampoDefault;
    QVariantList ParametersValues;

    ToolStrip *Panel_ToolBar = nullptr;
    SpeedButton *B_OK = nullptr;
    SpeedButton *B_Cancela = nullptr;
    QWidget *Panel2 = nullptr;
    QToolButton *navigatorInsert = nullptr;
    QToolButton *navigatorDelete = nullptr;
    QScrollArea *DBCtrlGrid1 = nullptr;

    // The controls of one row panel (the current row's by default).
    struct RowPanel
    {
        QWidget *panel = nullptr;
        QComboBox *DBComboBox3 = nullptr; // CONECTOR
        QComboBox *DBComboBox1 = nullptr; // CAMPO
        QComboBox *DBComboBox2 = nullptr; // OPERADOR
        QLineEdit *DBEdit1 = nullptr;     // VALOR1
        QLineEdit *DBEdit2 = nullptr;     // VALOR2
    };
    RowPanel rowPanel(int row) const;
    int rowPanelCount() const { return static_cast<int>(rows_.size()); }

public slots:
    void B_OK1Click();
    void B_Cancela1Click();
    void insertRow();
    void deleteRow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void retranslateUi();

private:
    void Q_CriterioAfterInsert();
    void DBComboBox2Change(int row);
    void DBEdit1Click(int row);
    void DBEdit2Click(int row);
    void rebuildRows();
    void writeField(int row, const QString &field, const QString &value);
    void markCurrent();
    int rowOf(const QObject *control) const;
    bool FormKeyPress(QKeyEvent *key);
    // The new text of the list for the rows as they stand, once its test
    // run passed; empty after telling the user why not.
    QStringList checkedText();

    QList<FilterColumn> offered_;
    QList<FilterColumn> columns_;
    data::Query *list_ = nullptr;
    QStringList accepted_;
    QList<RowPanel> rows_;
    QWidget *rowsHost_ = nullptr;
    QVBoxLayout *rowsLayout_ = nullptr;
    QList<QWidget *> headerLabels_;
    KeyPreview *keyPreview_ = nullptr;
    bool writing_ = false;
};

} // namespace framework
