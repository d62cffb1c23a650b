#pragma once

#include <QString>

#include <functional>

class QLineEdit;

// Where a text field of these screens hands itself to the on-screen keyboard. The keyboard
// state installs the two callbacks; without them the fields take the hardware keyboard only.
namespace KeyboardAttachHook {

struct Request {
    QLineEdit* field = nullptr;
    QString hint;
    bool isNumeric = false;
    bool isObscure = false;
    bool autoShow = true;
};

using Attach = std::function<void(const Request&)>;
using Detach = std::function<void(QLineEdit*)>;

void install(Attach attach, Detach detach);
void attach(const Request& request);
void detach(QLineEdit* field);

} // namespace KeyboardAttachHook
