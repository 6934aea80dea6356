#pragma once

#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "registers/ImportRegisters.h"
#include "registers/Registers.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <stdexcept>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

namespace framework {
class DBEdit;
class DBGrid;
class TF_PesquisaGlobal5;
} // namespace framework

namespace windows {

// One control of a register's entry window, bound to a field of the list.
struct CadastroField
{
    enum class Kind {
        Text,      // a DBEdit
        Number,    // a DBEdit, right-aligned
        Reference, // a DBEdit with its lookup ("..." or F3) and the code's description
        Choice,    // the correspondence's kind: equal or beginning
        Check      // a check box writing `checked` or `unchecked`
    };
    QString field;
    const char *caption; // the Portuguese caption (translated when shown)
    QString name;        // the controls' names: DBEdit_<name>, b_<name>, L_<name>...
    Kind kind = Kind::Text;
    int width = 0; // 0: the rest of the row
    int maxLength = 0;
    registers::Reference reference = registers::Reference::Bank;
    QVariant checked;
    QVariant unchecked;
};

// One column of a register's list.
struct CadastroColumn
{
    QString field;
    const char *caption;
    int width;
};

// What makes a register's windows: its table, captions, list columns and
// entry controls, and the values of a new row.
struct CadastroDescription
{
    registers::Register which = registers::Register::Agency;
    QString objectName;
    const char *title = nullptr;
    QList<CadastroColumn> columns;
    QList<CadastroField> fields;
    // The values of a new row before the caller's own.
    std::function<QVariantMap(const data::Connection &)> defaults;
};

CadastroDescription agenciaDescription();
CadastroDescription contaCorrenteDescription();
CadastroDescription correspondenciaDescription();
CadastroDescription cadastroDescription(registers::Register which);

class TF_Cadastro;

// The entry window of a register: the current row of its list, one control
// per field. Writing refuses, with a message and nothing written, a row
// that lacks a value, names a code that does not exist or repeats another.
class TF_CadastroDetalhe : public framework::TF_DetailGrid5
{
    Q_OBJECT

public:
    explicit TF_CadastroDetalhe(TF_Cadastro *listWindow);

    // The control of each field (a DBEdit, combo box or check box).
    QWidget *control(const QString &field) const { return controls_.value(field); }
    // The description beside a reference's code.
    QLabel *description(const QString &field) const { return descriptions_.value(field); }

    // The lookup of a reference field; the code chosen goes into the row.
    void openLookup(const CadastroField &field);

    void B_NovoClick() override;
    void B_GravaClick() override;

protected:
    void FormShow() override;
    void FormClose(QCloseEvent *event) override;
    void retranslateUi() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The row's values into the controls that are not DBEdits, and the
    // descriptions of the references.
    void showRow();
    void showDescription(const CadastroField &field);
    void setField(const QString &field, const QVariant &value);
    // Runs a write; a refusal is shown once nothing is held any more, and
    // ends the write.
    template<typename Write> void refusing(Write &&write);

    TF_Cadastro *listWindow_;
    QHash<QString, QWidget *> controls_;
    QHash<QString, QLabel *> descriptions_;
    QHash<QString, QLabel *> captions_;
    bool showing_ = false;
};

// A register's list: the master list of the framework over its table, with
// "&Novo", "&Altera" and "&Exclui" through the entry window. Deleting a row
// others depend on is refused with a message naming them.
class TF_Cadastro : public framework::TF_EntryGrid5
{
    Q_OBJECT

public:
    struct Services
    {
        std::function<framework::TF_PesquisaGlobal5 *()> pesquisaGlobal5;
    };

    TF_Cadastro(const data::Connection &connection, CadastroDescription description, Services services,
                QWidget *parent = nullptr);
    ~TF_Cadastro() override;

    const CadastroDescription &description() const { return description_; }
    framework::TF_PesquisaGlobal5 *pesquisaGlobal5() const;

    framework::DBGrid *DBGrid1 = nullptr;
    TF_CadastroDetalhe *F_Detalhe = nullptr;

    // A new row with `values` in the entry window, as an import asks for
    // it; true when it was saved. Without the insert permission, the
    // message and false.
    bool newRecord(const QVariantMap &values);

    void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick() override;

    // Thrown by a write the register refuses, caught where the message can
    // be shown with nothing held.
    struct Refused : std::runtime_error
    {
        explicit Refused(const QString &text) : std::runtime_error(text.toStdString()), message(text) {}
        QString message;
    };

protected:
    void FormShow() override;
    void retranslateUi() override;

private:
    friend class TF_CadastroDetalhe;
    void MainTableBeforePost();
    void MainTableBeforeDelete();
    void MainTableAfterInsert();
    QVariantMap rowValues() const;
    // Reads the list again and goes back to the row with `key`.
    void reread(const QVariant &key);

    CadastroDescription description_;
    Services services_;
    QVariantMap prefill_;
    int saves_ = 0;
};

} // namespace windows
