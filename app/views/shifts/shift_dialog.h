#pragma once

#include <functional>

#include <QDialog>
#include <QString>

// The cash session dialog: the opening view with no shift open, else its tabs (0 summary,
// 1 movements, 2 close, 3 history). It ends with no result, or with "switch_user".
class ShiftDialog : public QDialog {
    Q_OBJECT

public:
    ShiftDialog(int initialTab, bool startOfDay, QWidget* parent = nullptr);

    int initialTab() const { return _initialTab; }
    bool startOfDay() const { return _startOfDay; }
    // "switch_user" when the operator asked to change, else empty.
    QString resultText() const { return _result; }

    // Opens the dialog window-modal over `context`'s window without waiting; `onClosed` gets
    // its result when it ends. It deletes itself when closed.
    static ShiftDialog* openFor(QWidget* context, int initialTab, bool startOfDay,
                                std::function<void(const QString&)> onClosed = {});

protected:
    void setResultText(const QString& result) { _result = result; }

private:
    int _initialTab = 0;
    bool _startOfDay = false;
    QString _result;
};
