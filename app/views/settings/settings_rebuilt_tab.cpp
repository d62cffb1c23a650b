/*
 * Replaces a tab's whole body with a freshly built one on request, then restores the focus. The
 * derived constructor calls start for the first body; refreshState later schedules rebuild, which
 * remembers the focused control by object name before the old body goes.
 */
#include "views/settings/settings_rebuilt_tab.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>

SettingsRebuiltTab::SettingsRebuiltTab(const QString& name, KeptFocus kept, QWidget* parent)
    : QWidget(parent)
    , _kept(kept)
    , _redraw(this, [this] { rebuild(); })
{
    setObjectName(name);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(24, 12, 24, 24);
    _column->setSpacing(0);
}

// Kept out of the base constructor, where the derived buildBody cannot be reached yet. Call it
// once, before any refreshState can run, as rebuild needs a body to replace.
void SettingsRebuiltTab::start()
{
    _body = buildBody();
    _column->addWidget(_body);
    _column->addStretch(1);
}

void SettingsRebuiltTab::refreshState()
{
    _redraw.schedule();
}

std::pair<QWidget*, QVBoxLayout*> SettingsRebuiltTab::newBody(const QString& name)
{
    auto* body = new QWidget(this);
    body->setObjectName(name);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return { body, column };
}

void SettingsRebuiltTab::rebuild()
{
    // With anyControl, a card header opened from the keyboard stays under the keyboard too.
    QString focusedKey;
    int cursor = -1;
    if (QWidget* focused = QApplication::focusWidget(); focused && _body->isAncestorOf(focused)) {
        auto* field = qobject_cast<QLineEdit*>(focused);
        if (field || _kept == KeptFocus::anyControl) {
            focusedKey = focused->objectName();
            if (field)
                cursor = field->cursorPosition();
        }
    }
    QWidget* old = _body;
    _body = buildBody();
    // The new body takes the old one's place above the stretch. replaceWidget hands back the old
    // layout item, which is deleted here; the old widget is deleted separately.
    delete _column->replaceWidget(old, _body);
    delete old;
    if (focusedKey.isEmpty())
        return;
    if (_kept == KeptFocus::field) {
        if (auto* field = _body->findChild<QLineEdit*>(focusedKey)) {
            field->setFocus();
            field->setCursorPosition(cursor);
        }
        return;
    }
    // Only a name the body holds once: the steppers' buttons share theirs.
    const QList<QWidget*> named = _body->findChildren<QWidget*>(focusedKey);
    if (named.size() == 1) {
        QWidget* again = named.first();
        again->setFocus();
        if (auto* field = qobject_cast<QLineEdit*>(again); field && cursor >= 0)
            field->setCursorPosition(cursor);
    }
}
