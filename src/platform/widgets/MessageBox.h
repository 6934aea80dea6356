#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace widgets {

// The kinds of message the module shows. Plain is a box without an icon,
// captioned with the program's name.
enum class MessageKind { Error, Warning, Information, Confirmation, Plain };

struct MessageRequest
{
    MessageKind kind = MessageKind::Information;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QString title; // empty: the kind's own caption
    QWidget *parent = nullptr;
    // The button Enter presses; NoButton: the first of Yes, Ok, No, Cancel.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers a message; returns the button that closed it.
using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest &)>;

// The one message box of the module. Shows a modal box unless a handler is
// installed (tests install one to read the text and give the answer). A
// question whose Yes discards or deletes passes QMessageBox::No as its
// default, so Enter keeps what is there.
QMessageBox::StandardButton message(MessageKind kind, const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok, const QString &title = {},
                                    QWidget *parent = nullptr,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Caption used when a message has no title of its own, translated.
QString messageKindCaption(MessageKind kind);

// Routes every message() to the given handler for its lifetime, then puts
// back the handler that was there before.
class ScopedMessageHandler
{
public:
    explicit ScopedMessageHandler(MessageHandler handler);
    ~ScopedMessageHandler();
    ScopedMessageHandler(const ScopedMessageHandler &) = delete;
    ScopedMessageHandler &operator=(const ScopedMessageHandler &) = delete;

private:
    MessageHandler previous_;
};

} // namespace widgets
