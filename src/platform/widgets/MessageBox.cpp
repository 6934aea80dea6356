/*
 * Routes every message through one function-local handler slot. message() packs its arguments into
 * a MessageRequest. When a handler is set, message() returns that handler's answer without showing
 * anything; otherwise it builds and runs a modal QMessageBox. ScopedMessageHandler swaps its
 * handler into the slot and puts the previous one back on destruction, so nested scopes restore in
 * reverse order.
 */
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <utility>

namespace widgets {

namespace {

MessageHandler &installedHandler()
{
    static MessageHandler handler;
    return handler;
}

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Plain:
        return QMessageBox::NoIcon;
    }
    // Reached only for a value outside the enumeration.
    return QMessageBox::NoIcon;
}

// The button Enter presses: the first of the usual choices the box has.
QMessageBox::StandardButton defaultButtonOf(QMessageBox::StandardButtons buttons)
{
    // Example: Yes|No gives Yes, No|Cancel gives No, and Abort|Retry gives NoButton.
    for (auto b : {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel}) {
        if (buttons.testFlag(b))
            return b;
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButton showModal(const MessageRequest &request)
{
    // Without a parent the active window is used, which can itself be null when no window of the
    // application is active.
    QWidget *parent = request.parent ? request.parent : QApplication::activeWindow();
    QMessageBox box(iconFor(request.kind), request.title.isEmpty() ? messageKindCaption(request.kind) : request.title,
                    request.text, request.buttons, parent);
    box.setDefaultButton(request.defaultButton != QMessageBox::NoButton ? request.defaultButton
                                                                        : defaultButtonOf(request.buttons));
    // exec returns the clicked standard button's value, hence the cast.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

QString messageKindCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QCoreApplication::translate("widgets::Message", "Erro");
    case MessageKind::Warning:
        return QCoreApplication::translate("widgets::Message", "Aviso");
    case MessageKind::Information:
        return QCoreApplication::translate("widgets::Message", "Informação");
    case MessageKind::Confirmation:
        return QCoreApplication::translate("widgets::Message", "Confirmação");
    case MessageKind::Plain:
        return QGuiApplication::applicationDisplayName();
    }
    return {};
}

QMessageBox::StandardButton message(MessageKind kind, const QString &text, QMessageBox::StandardButtons buttons,
                                    const QString &title, QWidget *parent, QMessageBox::StandardButton defaultButton)
{
    const MessageRequest request{kind, text, buttons, title, parent, defaultButton};
    if (const MessageHandler &handler = installedHandler())
        return handler(request);
    return showModal(request);
}

// std::exchange stores the new handler in the slot and keeps the one it replaced, which may be
// empty.
ScopedMessageHandler::ScopedMessageHandler(MessageHandler handler)
    : previous_(std::exchange(installedHandler(), std::move(handler)))
{}

ScopedMessageHandler::~ScopedMessageHandler()
{
    installedHandler() = std::move(previous_);
}

} // namespace widgets
