#pragma once

#include <QMargins>
#include <QWidget>

class QBoxLayout;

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
    // One scrolling area over the whole body, which holds a box laid left to right (the form
    // beside the numpad on a wide tab; a small one turns it to a column). The box is returned
    // with the given margins and spacing; its widgets are parented to the scrolled page.
    QBoxLayout* scrollingBox(const QMargins& margins, int spacing);

    ShiftDialog& _dialog;
};
