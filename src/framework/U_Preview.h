#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QMenu;

namespace report {
class Report;
class ScreenViewer;
} // namespace report

namespace framework {

class SpeedButton;
class TNumEdit;
class ToolStrip;

// The report preview: the engine's screen viewer with page navigation, a
// page-number box, zoom choices and printing. It never changes the report.
class TF_Preview : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Preview(QWidget *parent = nullptr);

    // Gives the report to the viewer and shows the window modally (maximised)
    // until the user closes it. A report that does not match its data
    // throws report::ReportError before the window shows.
    void Execute(const report::Report &report);

    report::ScreenViewer *ppViewer1 = nullptr;
    ToolStrip *ToolBar1 = nullptr;
    SpeedButton *B_Sair = nullptr;
    SpeedButton *B_Imprime = nullptr;
    QAction *ToolButton7 = nullptr; // divider
    QLabel *L_Paginacao = nullptr;
    SpeedButton *SpeedButton3 = nullptr;
    SpeedButton *SpeedButton4 = nullptr;
    SpeedButton *SpeedButton5 = nullptr;
    SpeedButton *SpeedButton6 = nullptr;
    TNumEdit *NumEdit1 = nullptr;
    QLabel *L_Zoom = nullptr;
    QComboBox *ComboZoom = nullptr;
    QLabel *L_Status = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *Irparapgina1 = nullptr;
    QAction *Zoom1 = nullptr;
    QAction *Sair1 = nullptr;

    // True once every page was generated in this showing.
    bool Executed = false;

    // The zoom list's choices, in order.
    enum ZoomChoice { LarguraDaPagina, PaginaInteira, TamanhoNormal, Zoom10, Zoom25, Zoom50, Zoom75, Zoom100, Zoom150 };

public slots:
    void FormShow();
    void B_SairClick();
    void B_ImprimeClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void ComboZoomChange(int index);
    void ppViewer1PageChange(int page);
    void ppViewer1StatusChange(const QString &text);
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();

protected:
    // Keys of the page-number box; true when the key was handled.
    bool NumEdit1KeyDown(QKeyEvent *key);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The constructor's steps.
    void createButtons();
    QWidget *createPagingGroup();
    QWidget *createZoomGroup();
    QWidget *createStatusPanel();
    void createMenu();
    void connectControls();
    void retranslateUi();
};

} // namespace framework
