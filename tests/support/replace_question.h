#pragma once

// Answers the question an export asks before it replaces an existing file.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// While it lives, every such question is noted and answered with the button labelled `answer`;
// one still open after 10 s is dismissed, so that a failing test cannot hang the run.
class ReplaceQuestionAnswer {
public:
    explicit ReplaceQuestionAnswer(const QString& answer)
    {
        _elapsed.start();
        QObject::connect(&_timer, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (_elapsed.elapsed() > 10000) {
                QTimer::singleShot(0, box, [box] { box->reject(); });
                return;
            }
            if (_answered == box)
                return;
            _answered = box;
            questions << box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == answer)
                    QTimer::singleShot(0, button, [button] { button->click(); });
        });
        _timer.start(20);
    }

    QStringList questions;

private:
    QTimer _timer;
    QElapsedTimer _elapsed;
    QPointer<QMessageBox> _answered;
};
