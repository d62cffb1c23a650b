#pragma once

#include <QWidget>

class ShiftDialog;

// A body of the cash session dialog: it keeps no state of its own (the dialog's state holds
// it) and redraws from that state and the holders on refresh().
class ShiftTabBody : public QWidget {
    Q_OBJECT

public:
    explicit ShiftTabBody(ShiftDialog& dialog, QWidget* parent = nullptr)
        : QWidget(parent)
        , _dialog(dialog)
    {
    }

    virtual void refresh() = 0;

protected:
    ShiftDialog& _dialog;
};
