#include "views/widgets/modal_keyboard_host.h"

#include <algorithm>
#include <utility>

#include <QBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>

#include "providers/keyboard_provider.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/virtual_keyboard.h"

namespace {

constexpr char kBaseHeightProperty[] = "_kavriHeightWithoutKeyboard";

} // namespace

ModalKeyboardHost::ModalKeyboardHost(VirtualKeyboardProvider& keyboard, QWidget* root)
    : QObject(root)
    , _keyboard(keyboard)
    , _root(root)
{
    connect(&_keyboard, &VirtualKeyboardProvider::changed, this, &ModalKeyboardHost::onChanged);
}

void ModalKeyboardHost::onChanged()
{
    if (!_keyboard.isVisible()) {
        // The keys went down: the dialogs that grew to hold them give that height back.
        _hosts.removeAll(nullptr);
        for (const QPointer<QWidget>& dialog : std::as_const(_hosts))
            QTimer::singleShot(0, dialog, [this, dialog] { fit(dialog); });
        return;
    }
    QWidget* field = _keyboard.activeField();
    if (!field || !_root)
        return;
    QWidget* dialog = field->window();
    if (!dialog || dialog == _root->window() || !dialog->isModal() || !dialog->isVisible())
        return;
    if (_hosts.contains(dialog)) {
        // Its keyboard comes and goes with the attached field: the dialog follows its height.
        QTimer::singleShot(0, dialog, [this, dialog] { fit(dialog); });
        return;
    }
    if (dialog->findChild<VirtualKeyboard*>())
        return; // the dialog's own, which it sizes itself
    auto* panel = new VirtualKeyboard(_keyboard, false);
    panel->setObjectName(QStringLiteral("hostedDialogKeyboard"));
    if (auto* shell = qobject_cast<PosDialogShell*>(dialog)) {
        shell->setBottomPanel(panel);
    } else if (auto* column = qobject_cast<QBoxLayout*>(dialog->layout());
               column && (column->direction() == QBoxLayout::TopToBottom || column->direction() == QBoxLayout::BottomToTop)) {
        column->addWidget(panel);
    } else {
        delete panel;
        return;
    }
    dialog->setProperty(kBaseHeightProperty, dialog->height());
    _hosts.append(dialog);
    panel->show();
    QTimer::singleShot(0, dialog, [this, dialog] { fit(dialog); });
}

void ModalKeyboardHost::fit(QWidget* dialog) const
{
    if (!dialog || !dialog->isVisible())
        return;
    if (auto* shell = qobject_cast<PosDialogShell*>(dialog)) {
        shell->fitToWindow();
        return;
    }
    // Its own height, and the keys' below it while they are drawn.
    QWidget* host = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const int room = host ? std::max(220, host->height() - 16) : QWIDGETSIZE_MAX;
    const auto* panel = dialog->findChild<VirtualKeyboard*>(QStringLiteral("hostedDialogKeyboard"));
    const int keys = panel && panel->isPanelShown() ? panel->sizeHint().height() : 0;
    const int wanted = std::max(dialog->property(kBaseHeightProperty).toInt() + keys, dialog->sizeHint().height());
    dialog->resize(dialog->width(), std::min(room, wanted));
    // A form in a scroll area asks for less than its wrapped lines take: it grows by what it
    // still hides.
    if (dialog->layout())
        dialog->layout()->activate();
    int hidden = 0;
    for (const QScrollArea* scroll : dialog->findChildren<QScrollArea*>())
        if (scroll->isVisible() && scroll->widget())
            hidden = std::max(hidden, scroll->widget()->height() - scroll->viewport()->height());
    if (hidden > 0)
        dialog->resize(dialog->width(), std::min(room, dialog->height() + hidden));
    if (host) {
        const QRect area = host->geometry();
        dialog->move(area.x() + (area.width() - dialog->width()) / 2, area.y() + (area.height() - dialog->height()) / 2);
    }
    // Where the window is too short for both, the fields scroll: the one typed in stays in sight.
    if (QWidget* field = _keyboard.activeField(); field && field->window() == dialog)
        PosDialogShell::keepInSight(field);
}
