/*
 * Builds a modal menu and turns the button pressed into the dialog's result code. The action
 * buttons end the dialog through done() with a Choice value, so whoever runs it reads the pick
 * from the result; the close button goes through reject(), whose code equals closed. Nothing is
 * carried out here, so acting on the choice is the caller's part. The action buttons start from
 * one helper that tints them from a single colour, and the exit button then replaces that tint
 * with a solid fill.
 */
#include "views/kds/order_calling_admin_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/kds/order_calling_look.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/literal_ampersands.h"

using namespace OrderCallingLook;

namespace {

// One colour gives the whole look: at 14 % it fills the button, at 55 % it draws the border, and
// at full strength it inks the text and icon. The parent owns the button, so callers need not
// delete it.
QPushButton* menuButton(const QString& label, const QString& iconName, const QColor& colour, QWidget* parent)
{
    // "&&": a lone "&" would be taken for a shortcut mark and not drawn.
    auto* button = new QPushButton(literalAmpersands(label), parent);
    button->setIcon(glyphIcon(iconName, colour, 22));
    button->setIconSize(QSize(22, 22));
    button->setMinimumHeight(56);
    // %2 serves twice, as the border and as the background while pressed, so changing that
    // argument alters both.
    button->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:1px solid %2;border-radius:12px;color:%3;"
                                         "font-size:16px;font-weight:800;text-align:left;padding:0 16px;}"
                                         "QPushButton:focus{border:2px solid %4;}QPushButton:pressed{background:%2;}")
                              .arg(css(withAlpha(colour, 0.14)), css(withAlpha(colour, 0.55)), css(colour), css(QColor(text))));
    return button;
}

} // namespace

OrderCallingAdminDialog::OrderCallingAdminDialog(bool lanClient, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("boardAdminDialog"));
    setWindowTitle(QStringLiteral("Administration Écran TV"));
    setModal(true);
    setMinimumWidth(440);
    setStyleSheet(QStringLiteral("#boardAdminDialog{background:%1;border:1px solid %2;}QLabel{color:%3;}")
                      .arg(css(QColor(panel)), css(QColor(tileBorder)), css(QColor(text))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Administration Écran TV"), this);
    title->setObjectName(QStringLiteral("boardAdminTitle"));
    title->setStyleSheet(QStringLiteral("font-size:20px;font-weight:900;"));
    column->addWidget(title);
    auto* studioButton = menuButton(QStringLiteral("Identité TV & Studio Visuel"), QStringLiteral("palette"), QColor(0xFF60A5FA), this);
    studioButton->setObjectName(QStringLiteral("boardAdminStudio"));
    column->addWidget(studioButton);
    // lanClient changes only the wording; the result code is switchScreen either way.
    auto* switchButton = menuButton(lanClient ? QStringLiteral("Changer d'écran (LAN Actif)") : QStringLiteral("Changer d'écran / Apps"),
                                    QStringLiteral("swap_horiz"), QColor(0xFF60A5FA), this);
    switchButton->setObjectName(QStringLiteral("boardAdminSwitch"));
    column->addWidget(switchButton);
    auto* leave = menuButton(QStringLiteral("Retour à la Caisse"), QStringLiteral("logout"), QColor(exitRed), this);
    leave->setObjectName(QStringLiteral("boardAdminExit"));
    // This replaces the helper's whole style sheet rather than adding to it, so the font,
    // alignment and padding have to be repeated to stay level with the other buttons.
    leave->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;border-radius:12px;color:white;font-size:16px;"
                                        "font-weight:800;text-align:left;padding:0 16px;}QPushButton:focus{border:2px solid white;}")
                             .arg(css(QColor(exitRed))));
    // The helper drew this icon in the same red as the new fill, where it could not be seen, so it
    // is drawn again in white.
    leave->setIcon(glyphIcon(QStringLiteral("logout"), Qt::white, 22));
    column->addWidget(leave);
    auto* close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("boardAdminClose"));
    close->setMinimumHeight(48);
    // Enter closes the menu without a choice unless another button has the focus.
    close->setDefault(true);
    close->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:1px solid %1;border-radius:12px;color:%2;"
                                        "font-size:15px;font-weight:700;}QPushButton:focus{border:2px solid %3;}")
                             .arg(css(QColor(tileBorder)), css(QColor(muted)), css(QColor(text))));
    column->addWidget(close);
    // The Choice values of the actions start at 10, which keeps them apart from QDialog's own
    // Rejected (0) and Accepted (1).
    connect(studioButton, &QPushButton::clicked, this, [this] { done(studio); });
    connect(switchButton, &QPushButton::clicked, this, [this] { done(switchScreen); });
    connect(leave, &QPushButton::clicked, this, [this] { done(leaveBoard); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}
