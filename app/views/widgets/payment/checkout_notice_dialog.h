#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "views/widgets/pos_dialog_shell.h"

// The warning and explanation dialogs of the checkout (cash limit, credit limit, expired lot,
// insufficient stock): a text, a summary box of label/value rows, a note and one or two buttons.
// Closes with true on the confirmation button, false otherwise.
class CheckoutNoticeDialog : public PosDialogShell {
    Q_OBJECT

public:
    struct Row {
        QString label;
        QString value;
        QColor colour;
        bool bold = false;
        bool dividerBefore = false;
    };
    struct Content {
        QString objectName;
        QString title;
        QString iconName;
        QColor accent;
        QString text;
        QList<Row> rows;
        QString detail; // shown framed, in the accent colour and a monospaced font (a device's own error)
        QString note;
        QString cancelText; // empty: no cancel button
        QString confirmText;
        QColor confirmColour;
    };

    CheckoutNoticeDialog(const Content& content, QWidget* parent = nullptr);
    // Opens it modal over `parent` and answers whether it was confirmed.
    static bool ask(QWidget* parent, const Content& content);

protected:
    void showEvent(QShowEvent* event) override;
};
