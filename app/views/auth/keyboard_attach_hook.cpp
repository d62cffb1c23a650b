#include "views/auth/keyboard_attach_hook.h"

namespace KeyboardAttachHook {

namespace {
Attach g_attach;
Detach g_detach;
} // namespace

void install(Attach attachCallback, Detach detachCallback)
{
    g_attach = std::move(attachCallback);
    g_detach = std::move(detachCallback);
}

void attach(const Request& request)
{
    if (g_attach)
        g_attach(request);
}

void detach(QLineEdit* field)
{
    if (g_detach)
        g_detach(field);
}

} // namespace KeyboardAttachHook
