#pragma once

#include <QColor>
#include <QString>

#include "views/widgets/pos_dialog_shell.h"

class QVBoxLayout;

// The frame of the back office's yes/no questions: a sentence in the body, "Annuler" as the
// default and focused answer so that a stray Enter (a scanner's) says no, and one coloured
// button that says yes. Escape and the close button answer no too.
class ConfirmDialogShell : public PosDialogShell {
    Q_OBJECT

public:
    // The two looks in use: the tabs' questions keep both buttons at the right under a larger
    // sentence; the article and stock questions share the footer's width between the two.
    enum class Look { Trailing, Even };

    struct Buttons {
        QString cancelName;
        QString confirmText;
        QString confirmName;
        QString confirmIcon; // no icon when empty
        QColor confirmColour;
    };

protected:
    ConfirmDialogShell(Look look, const Options& options, QWidget* parent);

    // Makes the body: the sentence under `name`, then whatever the caller adds to the column.
    QVBoxLayout* setMessage(const QString& text, const QString& name, bool strong = false);
    void setButtons(const Buttons& buttons);

private:
    Look _look;
};
