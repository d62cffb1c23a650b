/*
 * Builds the row of printer test buttons and, once a test has left a message, the box with its
 * result. The block is a snapshot: running flags, permission and message are read from the draft
 * while it is built, and nothing here updates them later. A click only starts an action on the
 * dialog, so progress and outcome appear when the block is built again.
 */
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_printing_actions.h"
#include "views/settings/settings_printing_parts.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace SettingsPrintingParts {

// Returns a new widget owned by parent. The colours are also taken from parent, so it must be the
// widget the block will be shown in.
QWidget* testsBlock(QuillonSettingsDialog& dialog, QWidget* parent)
{
    const SettingsPrintingTransient& t = dialog.draft().printing.transient;
    const bool drawerAllowed = dialog.draft().cashDrawerEnabled;
    // One running test disables all three buttons, while only the button of that test shows the
    // busy icon.
    const bool busy = t.anyTestRunning();
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* row = new QWidget(block);
    auto* flow = new ComboBuilderFlowLayout(row, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    QPointer<QuillonSettingsDialog> guard(&dialog);
    const QColor text = AppTheme::textOf(parent);
    const QColor border = AppTheme::borderStrongOf(parent);

    auto* receipt = new QPushButton(QStringLiteral("Imprimer un ticket test"), row);
    receipt->setObjectName(QStringLiteral("settings_print_test_receipt_btn"));
    styleButton(receipt, AppTheme::accentBlueOf(parent), Qt::white, 48, std::nullopt, true);
    setBusyIcon(receipt, QStringLiteral("print"), t.testReceiptRunning, Qt::white);
    // The block is the context object, so the connection ends when a rebuild deletes it.
    QObject::connect(receipt, &QPushButton::clicked, block, [guard] { SettingsPrintingActions::printTestReceipt(*guard); });

    auto* diagnostic = new QPushButton(QStringLiteral("Tester la connexion / Diagnostic"), row);
    diagnostic->setObjectName(QStringLiteral("settings_test_printer_btn"));
    styleButton(diagnostic, AppTheme::surfaceOf(parent), text, 48, border, true);
    setBusyIcon(diagnostic, QStringLiteral("settings_input_component"), t.connectionTestRunning, text);
    QObject::connect(diagnostic, &QPushButton::clicked, block, [guard] { SettingsPrintingActions::testPrinter(*guard); });

    auto* drawer = new QPushButton(QStringLiteral("Tester l'ouverture du tiroir-caisse"), row);
    drawer->setObjectName(QStringLiteral("settings_test_drawer_btn"));
    // Without the cash drawer the button stays visible but is drawn in the subtle text and weaker
    // border, matching its disabled state.
    const QColor drawerText = drawerAllowed ? text : AppTheme::textSubtleOf(parent);
    styleButton(drawer, AppTheme::surfaceOf(parent), drawerText, 48, drawerAllowed ? border : AppTheme::borderOf(parent), true);
    setBusyIcon(drawer, QStringLiteral("point_of_sale"), t.drawerTestRunning, drawerText);
    QObject::connect(drawer, &QPushButton::clicked, block, [guard] { SettingsPrintingActions::testCashDrawer(*guard); });

    for (QPushButton* button : { receipt, diagnostic, drawer }) {
        // In a QDialog a push button is auto-default unless told otherwise, and Enter could then
        // start a test.
        button->setAutoDefault(false);
        button->setEnabled(!busy);
        flow->addWidget(button);
    }
    // Must follow the loop, which enables all three by the busy flag alone. With no test running
    // and the drawer not allowed, the loop enables this button and this line disables it again.
    drawer->setEnabled(!busy && drawerAllowed);
    column->addWidget(row);

    // No message means no box, as before the first test; success is looked at only when there is
    // one.
    if (t.testMessage) {
        const QColor tone = t.testSuccess ? AppTheme::primaryGreenOf(parent) : AppTheme::accentRedOf(parent);
        auto* box = new QFrame(block);
        box->setObjectName(QStringLiteral("settings_printer_test_result"));
        box->setProperty("success", t.testSuccess);
        // Selecting by object name keeps the frame and tint on the box, so its icon and text do
        // not get a border of their own.
        box->setStyleSheet(QStringLiteral("#settings_printer_test_result { background: %1; border: 1px solid %2; border-radius: 10px; }")
                               .arg(colourText(withAlpha(tone, 0.08)), colourText(withAlpha(tone, 0.45))));
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(10);
        line->addWidget(iconLabel(t.testSuccess ? QStringLiteral("check_circle") : QStringLiteral("error"), 22, tone, box), 0, Qt::AlignTop);
        auto* message = new QLabel(*t.testMessage, box);
        message->setObjectName(QStringLiteral("settings_printer_test_message"));
        message->setWordWrap(true);
        // Lets the user select and copy the message, for instance to pass on an error.
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        message->setStyleSheet(QStringLiteral("color: %1; font-family: '%2'; font-size: 12px; background: transparent; border: none;")
                                   .arg(colourText(text), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()));
        line->addWidget(message, 1);
        column->addWidget(box);
    }
    return block;
}

} // namespace SettingsPrintingParts
