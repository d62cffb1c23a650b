#pragma once

#include <optional>

#include <QDebug>
#include <QPointer>

#include "views/settings/settings_backups_async.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_scale_session.h"

namespace SettingsDeviceViews {

// Waits for a device tab's check. The watcher is the window's, not the tab's: the tab may be
// rebuilt before the device answers. `heard(window, result)` gets the answer, or nullptr when
// the work threw or the window no longer listens; it clears the busy flag either way. Tab `tab`
// then shows the session again. A non-empty `failureNote` logs what the work threw.
template <typename T, typename Heard>
void whenDeviceAnswers(QuillonSettingsDialog& window, int tab, QFuture<T> work, Heard heard, const QString& failureNote = QString())
{
    QPointer<QuillonSettingsDialog> dialog(&window);
    SettingsBackupsAsync::whenDone<T>(&window, work, [dialog, tab, heard, failureNote](QFuture<T> ended) {
        if (!dialog)
            return;
        std::optional<T> result;
        try {
            result = ended.result();
        } catch (const std::exception& error) {
            if (!failureNote.isEmpty())
                qWarning().noquote() << failureNote + QStringLiteral(" :") << error.what();
        } catch (...) {
            if (!failureNote.isEmpty())
                qWarning().noquote() << failureNote + u'.';
        }
        heard(*dialog, result && isListening(dialog) ? &*result : nullptr);
        refreshShownTab(dialog, tab);
    });
}

} // namespace SettingsDeviceViews
