/*
 * Finds the on-screen keyboard above a text field and attaches or detaches the field there;
 * without a field or a keyboard both calls do nothing.
 */
#include "views/auth/keyboard_attach_hook.h"

#include <QLineEdit>

#include "providers/keyboard_provider.h"

namespace KeyboardAttachHook {

void attach(const Request& request)
{
    VirtualKeyboardProvider* keyboard = request.field ? VirtualKeyboardProvider::of(request.field) : nullptr;
    if (!keyboard)
        return;
    VirtualKeyboardProvider::AttachOptions options;
    options.autoShow = request.autoShow;
    // An empty request hint leaves the option's default untouched instead of overwriting it.
    if (!request.hint.isEmpty())
        options.hint = request.hint;
    options.isNumeric = request.isNumeric;
    options.isObscure = request.isObscure;
    keyboard->attach(request.field, options);
}

void detach(QLineEdit* field)
{
    if (VirtualKeyboardProvider* keyboard = field ? VirtualKeyboardProvider::of(field) : nullptr)
        keyboard->detach(field);
}

} // namespace KeyboardAttachHook
