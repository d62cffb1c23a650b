/*
 * Gives device tabs their shared pieces: a session that starts with the real serial port listing,
 * a result box, an action button, and the two checks used when a late answer comes in.
 * isListening() tells whether the window is still there to show the answer, and refreshShownTab()
 * makes the visible tab read the session again. The box is created hidden, and showResult() alone
 * fills, colours and reveals it.
 */
#include "views/settings/settings_scale_session.h"

#include <QFontDatabase>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

#include "config/app_theme.h"
#include "core/hardware/serial_port_bridge.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_dialog.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

SettingsDeviceSession::SettingsDeviceSession()
    : listPorts(&SerialPortBridge::listAvailablePorts)
{
}

namespace SettingsDeviceViews {

void refreshShownTab(QuillonSettingsDialog* dialog, int tab)
{
    // An answer for a tab that is not shown needs no redraw here: it stays in the session for that
    // tab's next visit.
    if (!dialog || dialog->selectedTab() != tab || !dialog->tabContent())
        return;
    // The slot is looked up by name at run time, so each tab can have its own class. Renaming a
    // tab's refresh() would still compile, but this call would no longer reach it.
    QMetaObject::invokeMethod(dialog->tabContent(), "refresh");
}

bool isListening(const QuillonSettingsDialog* dialog)
{
    return dialog && dialog->isVisible();
}

QLabel* resultBox(const QString& key, bool monospace, QWidget* parent)
{
    auto* box = new QLabel(parent);
    box->setObjectName(key);
    box->setWordWrap(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setMinimumHeight(48);
    if (monospace) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPixelSize(14);
        box->setFont(fixed);
    }
    box->hide();
    return box;
}

void showResult(QLabel* box, const std::optional<SettingsDeviceResult>& result, bool monospace)
{
    if (!box)
        return;
    // No result empties the box as well as hiding it, so the text of an earlier test cannot come
    // back with the next show().
    if (!result) {
        box->clear();
        box->hide();
        return;
    }
    const QColor tone = result->success ? AppTheme::primaryGreenOf(box) : AppTheme::accentRedOf(box);
    const QString mark = iconText(result->success ? QStringLiteral("check_circle") : QStringLiteral("error"));
    box->setProperty("success", result->success);
    box->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 10px 12px; "
                                      "font-weight: 600; }")
                           .arg(colourText(tone), colourText(withAlpha(tone, 0.08)), colourText(withAlpha(tone, 0.45))));
    if (monospace) {
        // Plain text keeps characters such as "<" in a device's answer from being read as markup.
        box->setTextFormat(Qt::PlainText);
        box->setText(result->text);
    } else {
        useIconFallback(box);
        box->setTextFormat(Qt::PlainText);
        box->setText(glyphBeforeWords(mark, result->text, QStringLiteral("  ")));
    }
    box->show();
}

QPushButton* actionButton(const QString& text, const QString& icon, const QString& key, bool primary, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    const QColor accent = AppTheme::accentBlueOf(parent);
    if (primary)
        styleButton(button, accent, Qt::white, 48, std::nullopt, true);
    else
        styleButton(button, AppTheme::surfaceOf(parent), accent, 48, accent, true);
    button->setIcon(glyphIcon(icon, primary ? QColor(Qt::white) : accent, 20));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace SettingsDeviceViews
