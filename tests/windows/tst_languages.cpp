// Every window, message and report of the statement module opened in
// Spanish and in English, pressed as a user would: no text a user sees may
// still be Portuguese. A text is Portuguese when it is a source text of the
// catalogue (its %1... standing for anything) whose translation into that
// language differs from it; names, codes and data are no source texts. The
// reports' captions must also fit their boxes, as the preview cuts what
// does not.
#include "../import/PipelineTestSupport.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Language.h"
#include "session/ServerRoutines.h"
#include "support/TestDatabase.h"
#include "windows/RB_Inconsistencias.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioDetalhe.h"
#include "windows/U_ExtratoBancarioImportacaoExtrato.h"
#include "windows/U_ExtratoBancarioImportar.h"
#include "windows/U_ExtratoBancarioRelatorio.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>
#include <functional>
#include <memory>

using namespace windows;
using namespace pipelinetest;

namespace {

// What the user reads of a caption: accelerators gone, outer blanks trimmed.
QString readable(QString text)
{
    // "&Salvar " reads "Salvar", and a doubled "&&" reads as a single "&".
    static const QRegularExpression accelerator(QStringLiteral("&(.)"));
    return text.replace(accelerator, QStringLiteral("\\1")).trimmed();
}

// The Portuguese sources of one catalogue that read differently translated.
class PortugueseTexts
{
public:
    // A file that cannot be opened leaves both sets empty and sets `error`; the test checks that
    // before relying on any lookup.
    explicit PortugueseTexts(const QString &tsPath)
    {
        QFile file(tsPath);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read ") + tsPath;
            return;
        }
        QXmlStreamReader xml(&file);
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // Each translation is compared with the source read just before it.
            if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                const QString translation = xml.readElementText();
                // Both sides are compared as read, so moving an accelerator or adding blanks does
                // not count as a translation.
                if (readable(translation) != readable(source))
                    add(readable(source));
            }
        }
        // A malformed catalogue keeps whatever was read up to the fault, but reports it through
        // `error`.
        if (xml.hasError())
            error = xml.errorString();
    }

    // The source `shown` is, or an empty text.
    QString sourceOf(const QString &shown) const
    {
        const QString text = readable(shown);
        if (text.isEmpty())
            return {};
        // Exact sources are checked first, then patterns in catalogue order, and the first pattern
        // to match wins.
        if (exact_.contains(text))
            return text;
        for (const auto &[source, pattern] : patterns_)
            if (pattern.match(text).hasMatch())
                return source;
        return {};
    }

    QString error;

private:
    void add(const QString &source)
    {
        // Texts without %1 to %9 are matched whole; texts with them become patterns.
        static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
        if (!source.contains(placeholder)) {
            exact_.insert(source);
            return;
        }
        // Only a pattern with words of its own: "%1 - %2" says nothing.
        QString words = source;
        words.remove(placeholder);
        // Letters are counted once the placeholders are gone. "%1 - %2" has none and is dropped,
        // while "Conta %1" has five and is kept.
        if (words.count(QRegularExpression(QStringLiteral("\\p{L}"))) < 3)
            return;
        // Escaping turns "%1" into "\%1", which is why the backslash is part of the replaced
        // pattern; each placeholder becomes "(.+)". The pattern is anchored at both ends and lets
        // a placeholder span line breaks.
        QString re = QRegularExpression::escape(source);
        re.replace(QRegularExpression(QStringLiteral("\\\\%[1-9]")), QStringLiteral("(.+)"));
        patterns_.append({source, QRegularExpression(QLatin1Char('^') + re + QLatin1Char('$'),
                                                     QRegularExpression::DotMatchesEverythingOption)});
    }

    QSet<QString> exact_;
    QList<std::pair<QString, QRegularExpression>> patterns_;
};

// Every text a window shows: its title, captions, hints, titles of its
// boxes and tabs, combo items, column titles and grid cells.
QStringList windowTexts(QWidget *window)
{
    // Only what is visible within the window is taken. All of a combo's items are taken, not only
    // the current one.
    QStringList texts{window->windowTitle()};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            texts << label->text();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            texts << button->text() << button->toolTip();
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            texts << box->title();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            const QAbstractItemModel *model = view->model();
            if (!model)
                continue;
            for (int c = 0; c < model->columnCount(); ++c) {
                texts << model->headerData(c, Qt::Horizontal).toString();
                // At most the first 200 rows of each column are read, alongside the column's
                // title.
                for (int r = 0; r < std::min(model->rowCount(), 200); ++r)
                    texts << model->index(r, c).data().toString();
            }
        }
    }
    // Actions are read apart from widgets, since a toolbar or menu shows them without a widget of
    // their own.
    for (QAction *action : window->findChildren<QAction *>())
        if (action->isVisible() && !action->isSeparator())
            texts << action->text() << action->toolTip();
    return texts;
}

// The texts a report prints: its captions, and its fields over the rows of
// its dataset (the current row of any other), as each element shows them.
QStringList reportTexts(const report::Report &r)
{
    QStringList texts;
    for (const report::Band &band : r.bands()) {
        for (const report::Element &e : band.elements()) {
            // Hidden and non-text elements print nothing.
            if (!e.visible || e.kind != report::ElementKind::Text)
                continue;
            if (e.source == report::TextSource::Caption) {
                texts << e.text;
                continue;
            }
            // Fields are read only from an active dataset that has the named field.
            if (e.source != report::TextSource::Field || !e.dataSet || !e.dataSet->isActive())
                continue;
            const data::Field *field = e.dataSet->findField(e.fieldName);
            if (!field)
                continue;
            // As printed: a null value prints as empty and anything else goes through the field's
            // format, then through the element's own `shown` when it has one.
            const auto shown = [&](const QVariant &value) {
                const QString text = value.isNull() ? QString() : field->format(value);
                return e.shown ? e.shown(text) : text;
            };
            // An element bound to another dataset prints only that dataset's current value.
            if (e.dataSet != r.dataSet()) {
                texts << shown(field->value());
                continue;
            }
            // The report's own dataset is printed once per record, so every row is read and
            // brought to the field's type.
            for (int row = 0; row < e.dataSet->recordCount(); ++row)
                texts << shown(field->coerce(e.dataSet->valueAt(row, field->index())));
        }
    }
    return texts;
}

// Captions wider than their box, as laid out at the engine's 1200 dots an inch.
QStringList captionsCut(const report::Report &r)
{
    // The image is used only as a paint device, so that the font metrics work at 1200 dots an
    // inch. That is 1200 / 0.0254, about 47244 dots a meter.
    QImage device(10, 10, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(1200 / 0.0254);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    QStringList cut;
    for (const report::Band &band : r.bands()) {
        for (const report::Element &e : band.elements()) {
            // Word-wrapped captions flow onto more lines instead of being cut, and empty ones take
            // no width.
            if (!e.visible || e.kind != report::ElementKind::Text || e.source != report::TextSource::Caption ||
                e.wordWrap || e.text.isEmpty())
                continue;
            const QFontMetricsF metrics(e.effectiveFont(r.page.font), &device);
            // From dots to millimetres at 1200 dpi: an advance of 600 dots is 12.7 mm.
            const double widthMm = metrics.horizontalAdvance(e.text) / 1200.0 * 25.4;
            // A tenth of a millimetre is allowed before a caption counts as cut.
            if (widthMm > e.rectMm.width() + 0.1)
                cut << QStringLiteral("\"%1\" needs %2 mm in %3 mm")
                           .arg(e.text)
                           .arg(widthMm, 0, 'f', 1)
                           .arg(e.rectMm.width(), 0, 'f', 1);
        }
    }
    return cut;
}

// Runs `step` on the next window of type T once it is the active modal one,
// then closes it if it is still open; other windows are left alone. The
// count tells whether it opened.
template<typename T> std::shared_ptr<int> onModal(std::function<void(T *)> step)
{
    // The timer polls every 10 ms. It must be set up before the click that opens the window,
    // because that click returns only once the modal window has closed. The caller reads the count
    // after that.
    auto seen = std::make_shared<int>(0);
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step, seen] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        // Stopping before `step` runs keeps the timer from firing again inside the event loops
        // that `step` itself may start by opening further modal windows.
        timer->stop();
        timer->deleteLater();
        ++*seen;
        step(window);
        // `step` may already have closed the window, for instance by committing.
        if (window->isVisible())
            window->close();
    });
    timer->start();
    return seen;
}

void click(QToolBar *bar, QAction *action)
{
    // Pending events are processed first so the toolbar has shown the button for the action. The
    // message says which action failed and whether the button or the window was missing.
    QApplication::processEvents();
    QWidget *button = bar->widgetForAction(action);
    QVERIFY2(button && button->isVisible(),
             qPrintable(action->objectName() + u' ' + action->text() + u' ' + QString::number(button != nullptr) +
                        u' ' + QString::number(bar->window()->isVisible())));
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickRadio(QRadioButton *radio)
{
    // Clicks 8 pixels in from the left at half height, then checks that the click took.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    QVERIFY(radio->isChecked());
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // Owned here and handed to the list window through its services, so it must outlive the list.
    std::unique_ptr<framework::TF_PesquisaGlobal5> lookup;
    std::unique_ptr<TF_ExtratoBancario> list;
    std::unique_ptr<widgets::MessageRecorder> messages;
    std::unique_ptr<widgets::ScopedErrorHandler> errorGuard;
    std::unique_ptr<widgets::LanguageSwitcher> language;
    std::unique_ptr<PortugueseTexts> portuguese;
    // Exception texts gathered by the error handler set up in `init`.
    QStringList errors;
    QStringList found; // Portuguese seen, with where
    // Holds the statement files written for the import.
    QTemporaryDir dir;

    data::Connection conn() const { return db->connection(); }

    // Records each text that is a Portuguese source, with where it was seen and which source it
    // matched.
    void look(const QString &where, const QStringList &texts)
    {
        for (const QString &text : texts)
            if (const QString source = portuguese->sourceOf(text); !source.isEmpty())
                found << QStringLiteral("%1: \"%2\" (source \"%3\")").arg(where, text, source);
    }
    void lookAtWindow(QWidget *window)
    {
        // The window must be on screen before its visible texts are read.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        look(window->metaObject()->className(), windowTexts(window));
    }
    void lookAtReport(const QString &name, const report::Report &r)
    {
        look(name, reportTexts(r));
        for (const QString &cut : captionsCut(r))
            found << name + QStringLiteral(": caption cut: ") + cut;
    }
    void chooseAccount(const QString &number)
    {
        // Back in the list once the windows it opened are gone.
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list.get()));
        list->Edit_Conta->setFocus();
        list->Edit_Conta->selectAll();
        QTest::keyClicks(list->Edit_Conta, number);
        list->DataInicial->setFocus();
        QApplication::processEvents();
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        // Each test function gets a fresh demo database, with company 1 as the current company.
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        session::ServerRoutines(conn()).setCurrentCompany(1);
        errors.clear();
        found.clear();
        errorGuard = std::make_unique<widgets::ScopedErrorHandler>(
            [this](std::exception_ptr e) { errors << widgets::errorText(e); });
        // Messages are recorded so the test can count them and read their texts.
        messages = std::make_unique<widgets::MessageRecorder>();
    }
    void cleanup()
    {
        // The list goes before the lookup, since its services hand out the lookup's pointer. The
        // database goes last.
        list.reset();
        lookup.reset();
        language.reset(); // back to Portuguese
        messages.reset();
        errorGuard.reset();
        db.reset();
    }

    void noPortugueseShown_data()
    {
        // `number` is what `setLanguage` takes; `catalogue` is that language's translation file.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("catalogue");
        QTest::addRow("es") << 2 << QStringLiteral("orvik_es.ts");
        QTest::addRow("en") << 3 << QStringLiteral("orvik_en.ts");
    }
    void noPortugueseShown()
    {
        QFETCH(int, number);
        QFETCH(QString, catalogue);
        // The catalogue is read from the translations folder under the directory named by
        // ORVIK_SOURCE_DIR.
        portuguese = std::make_unique<PortugueseTexts>(qEnvironmentVariable("ORVIK_SOURCE_DIR") +
                                                       QStringLiteral("/translations/") + catalogue);
        QVERIFY2(portuguese->error.isEmpty(), qPrintable(portuguese->error));
        language = std::make_unique<widgets::LanguageSwitcher>();
        QVERIFY(language->setLanguage(number));

        lookup = std::make_unique<framework::TF_PesquisaGlobal5>([this] { return conn(); });
        ExtratoBancarioServices services;
        services.pesquisaGlobal5 = [this] { return lookup.get(); };
        // Printing opens the print window for the list.
        services.openPrintWindow = [](TF_ExtratoBancario &listWindow) {
            TF_ExtratoBancarioRelatorio::openFor(listWindow);
        };
        list = std::make_unique<TF_ExtratoBancario>(conn(), services);
        list->show();
        QVERIFY(QTest::qWaitForWindowActive(list.get()));
        // A twelve-day range ending at the current final date.
        list->DataInicial->setDate(list->DataFinal->date().addDays(-12));

        // The statement list, one statement's items, the print window with
        // its preview and export window, and both reports.
        chooseAccount(QStringLiteral("45678"));
        // Account 45678 must have statements in that range, or there is nothing to open or print.
        QVERIFY(list->MainTable->recordCount() > 0);
        lookAtWindow(list.get());
        // B_Altera opens the items of the current statement as a modal window, and it must open
        // exactly once.
        auto items = onModal<TF_ExtratoBancarioDetalhe>([this](auto *w) { lookAtWindow(w); });
        click(list->ToolBar1, list->B_Altera);
        QCOMPARE(*items, 1);
        list->MainTable->locate(QStringLiteral("SITUACAO"), QStringLiteral("C"));
        // The preview and export windows open from the print window, so their handlers are set up
        // inside its step, once for each of the two report choices.
        auto print = onModal<TF_ExtratoBancarioRelatorio>([this](TF_ExtratoBancarioRelatorio *w) {
            lookAtWindow(w);
            for (QRadioButton *choice : {w->RB_Listagem, w->RB_Conferencia}) {
                clickRadio(choice);
                auto preview = onModal<framework::TF_Preview>([this](auto *p) { lookAtWindow(p); });
                click(w->Panel_ToolBar->ToolBar1, w->B_Visualiza);
                QCOMPARE(*preview, 1);
                auto exporter = onModal<framework::TF_RelatorioExportar>([this](auto *e) { lookAtWindow(e); });
                click(w->Panel_ToolBar->ToolBar1, w->B_Exportar);
                QCOMPARE(*exporter, 1);
            }
        });
        click(list->ToolBar1, list->B_Print);
        QCOMPARE(*print, 1);
        // The reports are read after the print window has closed, with the data it left loaded.
        lookAtReport(QStringLiteral("listing"), *list->ppReport1());
        lookAtReport(QStringLiteral("check report"), *list->ppReportConferencia());

        // The import: the dialog's refusal, the review with its
        // inconsistencies and their report, a correction and the commit,
        // in a year without statements ("I&mportar" imports, not undoes).
        list->DataInicial->setDate(QDate(2023, 1, 1));
        list->DataFinal->setDate(QDate(2023, 12, 31));
        chooseAccount(QStringLiteral("123456"));
        QVERIFY2(list->B_Importar->isEnabled(), qPrintable(list->Edit_Conta->text() + u' ' + list->L_Banco->text()));
        QCOMPARE(list->B_Importar->text(), TF_ExtratoBancario::tr("I&mportar"));
        // A bank 237 file with three lines: a debit "TARIFA BANCARIA", a credit "SERVICO XYZ" and,
        // on the second day, a credit "PIX RECEBIDO".
        const QString path =
            writeFile(dir, QStringLiteral("extrato.ret"),
                      cnabFile(Cnab::Bank237,
                               {cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                cnabLine(kDay1, 35000, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("2")),
                                cnabLine(kDay2, 12000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("3"))}));
        auto import = onModal<TF_ExtratoBancarioImportar>([&](TF_ExtratoBancarioImportar *dialog) {
            lookAtWindow(dialog);
            dialog->edArquivo->setFocus();
            // A file that does not exist is tried first; its refusal must be the only message so
            // far.
            QTest::keyClicks(dialog->edArquivo, dir.filePath(QStringLiteral("nada.ret")));
            click(dialog->ToolBar1, dialog->SpeedButton2);
            QCOMPARE(messages->messages().size(), 1);

            // Set up before the second press of SpeedButton2, which opens the review modally.
            auto review = onModal<TF_ExtratoBancarioImportacaoExtrato>([&](TF_ExtratoBancarioImportacaoExtrato *r) {
                lookAtWindow(r);
                // The report is built from the import session's inconsistencies, without
                // suggestions.
                const RB_Inconsistencias inconsistencies(dialog->session()->inconsistencies(), QStringLiteral("ORVIK"));
                QVERIFY(inconsistencies.report().dataSet()->recordCount() > 0);
                lookAtReport(QStringLiteral("inconsistency report"), inconsistencies.report());
                // Lines reading "SERVICO XYZ" are given "PIX RECEBIDO" in column 0 as their
                // correction.
                for (int row = 0; row < r->Q_MovimentoExtrato->rowCount(); ++row)
                    if (r->Q_MovimentoExtrato->line(row).historico == u"SERVICO XYZ")
                        r->Q_MovimentoExtrato->setData(r->Q_MovimentoExtrato->index(row, 0),
                                                       QStringLiteral("PIX RECEBIDO"), Qt::EditRole);
                // The window is read again after the change, so the texts it shows then are
                // checked too.
                QTest::mouseClick(r->btnAlterar, Qt::LeftButton);
                lookAtWindow(r);
                // B_Grava commits the import, which closes the review.
                click(r->ToolBar1, r->B_Grava);
            });
            // Selecting all first makes the real path replace the missing file's name.
            dialog->edArquivo->selectAll();
            QTest::keyClicks(dialog->edArquivo, path);
            click(dialog->ToolBar1, dialog->SpeedButton2);
            QCOMPARE(*review, 1);
        });
        click(list->ToolBar1, list->B_Importar);
        QCOMPARE(*import, 1);
        // The refusal of the missing file and the commit's success at least.
        QVERIFY(messages->messages().size() >= 2);
        for (const widgets::MessageRequest &m : messages->messages())
            look(QStringLiteral("message"), {m.title, m.text});

        // Errors are checked before Portuguese texts, since a failed step can leave windows
        // unread.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
