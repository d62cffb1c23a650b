#pragma once

#include <QString>

class QLineEdit;

// Where a text field of these screens hands itself to the on-screen keyboard: the keyboard
// provided on one of the field's ancestors (the root view docks one); without one the field
// takes the hardware keyboard only.
namespace KeyboardAttachHook {

struct Request {
    QLineEdit* field = nullptr;
    QString hint;
    bool isNumeric = false;
    bool isObscure = false;
    bool autoShow = true;
};

void attach(const Request& request);
void detach(QLineEdit* field);

} // namespace KeyboardAttachHook
