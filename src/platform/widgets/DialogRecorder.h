#pragma once

#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace widgets {

// Answers the module's message boxes without showing them, for tests and
// unattended runs: records every request and replies from a queue of
// answers (or, when the queue is empty, with Yes or OK if offered, else the
// first button the box has).
class MessageRecorder
{
public:
    MessageRecorder() : guard_([this](const MessageRequest &request) { return answer(request); }) {}

    void answerNext(QMessageBox::StandardButton button) { answers_.enqueue(button); }
    const QList<MessageRequest> &messages() const { return messages_; }
    QStringList texts() const
    {
        QStringList list;
        for (const MessageRequest &m : messages_)
            list << m.text;
        return list;
    }
    void clear() { messages_.clear(); }

private:
    QMessageBox::StandardButton answer(const MessageRequest &request)
    {
        messages_ << request;
        if (!answers_.isEmpty())
            return answers_.dequeue();
        for (auto b : {QMessageBox::Yes, QMessageBox::Ok}) {
            if (request.buttons.testFlag(b))
                return b;
        }
        for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
            if (request.buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
                return static_cast<QMessageBox::StandardButton>(bit);
        }
        return QMessageBox::NoButton;
    }

    QList<MessageRequest> messages_;
    QQueue<QMessageBox::StandardButton> answers_;
    ScopedMessageHandler guard_;
};

// Chooses files from a queue of paths (an empty queue cancels) and records
// what each dialog asked for.
class FileDialogRecorder
{
public:
    FileDialogRecorder()
        : guard_([this](const FileDialogRequest &request) {
              requests_ << request;
              return answers_.isEmpty() ? QString() : answers_.dequeue();
          })
    {}

    void answerNext(const QString &path) { answers_.enqueue(path); }
    const QList<FileDialogRequest> &requests() const { return requests_; }

private:
    QList<FileDialogRequest> requests_;
    QQueue<QString> answers_;
    ScopedFileDialogHandler guard_;
};

} // namespace widgets
