/*
 * Two GUI helpers. One reads the current company's logo from the database and turns every failure
 * into a null image. The other walks a widget tree and enables or disables the controls it finds.
 */
#include "host/WidgetRoutines.h"

#include "session/ServerRoutines.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace host {

QImage LogotipoDaEmpresa(const data::Connection &conn) noexcept
{
    try {
        // The company code comes from ServerRoutines as SQL text and is appended to the statement.
        const QVariant logo =
            conn.scalar(QStringLiteral("SELECT LOGOTIPO FROM ORVIK_FIS.EMPRESA") +
                        QStringLiteral(" WHERE CODIGO_EMPRESA = ") + session::ServerRoutines::currentCompanySql());
        // A NULL column, meaning the company has no logo, gives a null image.
        if (logo.isNull())
            return {};
        return QImage::fromData(logo.toByteArray());
    } catch (...) {
        return {};
    }
}

namespace {

// Controls whose inner widgets are parts of one control, not controls of
// their own.
bool isLeafControl(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractItemView *>(w);
}

} // namespace

void HabilitaControles(QWidget *container, bool enable)
{
    if (!container)
        return;
    // Only direct children are visited here; descent into a container happens through the
    // recursive call.
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // Child windows, such as dialogs parented to this widget, are skipped with everything
        // inside them.
        if (!w || w->isWindow())
            continue;
        // Controls are not descended into, so the inner widgets of a combo box or a spin box are
        // not changed one by one.
        if (!isLeafControl(w)) {
            if (!w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
                HabilitaControles(w, enable);
            continue;
        }
        // Only QDateTimeEdit is handled among spin boxes; any other spin box stops the descent but
        // is left unchanged.
        if (auto *line = qobject_cast<QLineEdit *>(w)) {
            line->setReadOnly(!enable);
        } else if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
                   qobject_cast<QAbstractButton *>(w) || qobject_cast<QDateTimeEdit *>(w) ||
                   qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w)) {
            w->setEnabled(enable);
        }
    }
}

} // namespace host
