/*
 * Builds the card that sets a till's role, station code, hub address and lane switches, and writes
 * each edit into the dialog's draft as it happens. The constructor fills the widgets from the
 * draft, connects them, and ends with refresh(), which derives what depends on role or code: the
 * checked chip, the address row's visibility and the ticket badge. A chip click goes through
 * chooseRole() and typing goes through the code field's handler; both update the draft before they
 * call refresh(). The role is read back from the draft, while the badge is computed from the text
 * in the code field.
 */
#include "views/settings/settings_multi_till_card.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_general_rules.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

// Colours are read once here and baked into style sheets; nothing in this class reads them again
// later.
SettingsMultiTillCard::SettingsMultiTillCard(QuillonSettingsDialog& dialog, QWidget* parent)
    : QFrame(parent)
    , _dialog(dialog)
{
    // Must match the selector in the style sheet below, which is tied to this name so that the
    // border and background do not spread to the labels and fields inside.
    setObjectName(QStringLiteral("multi_caisse_settings_card"));
    const QColor accent = AppTheme::accentBlueOf(parent);
    setStyleSheet(QStringLiteral("#multi_caisse_settings_card { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderOf(parent))));
    SettingsWorkingCopy& draft = _dialog.draft();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Architecture Multi-Caisses Magasin (Poste C01, C02, C03…)"), this);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; font-size: 14px;").arg(colourText(AppTheme::textOf(parent))));
    titleRow->addWidget(title, 1);
    _badge = new QLabel(this);
    _badge->setObjectName(QStringLiteral("multiCaisseTicketBadge"));
    _badge->setFont(figuresFont(_badge->font(), 12, true));
    _badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 4px 8px;")
                              .arg(colourText(accent), colourText(withAlpha(accent, 0.12))));
    titleRow->addWidget(_badge, 0, Qt::AlignTop);
    column->addLayout(titleRow);
    auto* explain = new QLabel(QStringLiteral("Chaque poste dispose de son propre tiroir-caisse, de sa séquence fiscale unique et se synchronise en temps réel sur "
                                              "le réseau local (stock, retours inter-caisses, bons d'avoir et Rapport Z Global)."),
                               this);
    explain->setWordWrap(true);
    explain->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(parent))));
    column->addWidget(explain);

    _chips = new QBoxLayout(QBoxLayout::LeftToRight);
    _chips->setSpacing(10);
    _master = FormLook::choiceChip(QStringLiteral("Caisse Principale (Hub Magasin)"), accent, this);
    _master->setObjectName(QStringLiteral("multi_caisse_role_master_chip"));
    _secondary = FormLook::choiceChip(QStringLiteral("Caisse Secondaire (Ligne Magasin)"), accent, this);
    _secondary->setObjectName(QStringLiteral("multi_caisse_role_secondary_chip"));
    // Bound to clicked, not toggled: refresh() calls setChecked(), which emits toggled but never
    // clicked, so updating the chips cannot lead back into chooseRole().
    connect(_master, &QPushButton::clicked, this, [this] { chooseRole(false); });
    connect(_secondary, &QPushButton::clicked, this, [this] { chooseRole(true); });
    _chips->addWidget(_master);
    _chips->addWidget(_secondary);
    _chips->addStretch(1);
    column->addLayout(_chips);

    auto* codeCaption = FormLook::caption(QStringLiteral("Code Caisse (2-6 car.)"), this);
    column->addWidget(codeCaption);
    _code = FormLook::textField(QStringLiteral("settings_station_code_field"), draft.stationCode, 48, this);
    _code->setPlaceholderText(QStringLiteral("C01"));
    _code->setMaxLength(6);
    // textEdited fires for the user's typing but not for setText(), so the rewrite below, and the
    // one in chooseRole(), do not re-enter this handler.
    connect(_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Capitalised as typed.
        const int cursor = _code->cursorPosition();
        // setText() sends the cursor to the end, so the saved position is put back. Typing "b"
        // after the C of "C01" gives "Cb01" with the cursor at 2; the field becomes "CB01" and the
        // cursor returns to 2 instead of 4.
        if (text != text.toUpper()) {
            _code->setText(text.toUpper());
            _code->setCursorPosition(cursor);
        }
        // Reads the field rather than `text`, which may still hold the lower-case input.
        _dialog.draft().stationCode = _code->text();
        refresh();
    });
    column->addWidget(_code);

    // Caption and field share one wrapper, so refresh() hides both with a single call. Hiding does
    // not clear the typed address.
    _masterIpRow = new QWidget(this);
    auto* ipColumn = new QVBoxLayout(_masterIpRow);
    ipColumn->setContentsMargins(0, 0, 0, 0);
    ipColumn->setSpacing(6);
    ipColumn->addWidget(FormLook::caption(QStringLiteral("Adresse IP Caisse Principale (Hub LAN)"), _masterIpRow));
    auto* ip = FormLook::textField(QStringLiteral("settings_secondary_master_ip_field"), draft.masterServerIp, 48, _masterIpRow);
    ip->setPlaceholderText(QStringLiteral("Ex: 192.168.1.50 (vide = découverte auto)"));
    // Stored exactly as typed, without trimming; an empty address is a valid value, as the
    // placeholder tells the user.
    connect(ip, &QLineEdit::textChanged, this, [this](const QString& text) { _dialog.draft().masterServerIp = text; });
    ipColumn->addWidget(ip);
    column->addWidget(_masterIpRow);

    // Ties a switch's texts to the draft flag it edits through a pointer to member, so one loop
    // builds the switches and a further one needs just another row in the table.
    struct Lane {
        const char* label;
        const char* subtitle;
        bool SettingsWorkingCopy::*value;
    };
    const Lane lanes[] = {
        { "Synchronisation ERP centralisée via Caisse Principale (Option A)",
          "Garantit zéro doublon de facture dans Kavri ERP tout en routant chaque poste vers son journal caisse dédié.",
          &SettingsWorkingCopy::multiLaneSyncViaMaster },
        { "Partager les paniers en attente entre toutes les caisses",
          "Un ticket mis en attente sur Caisse 02 peut être repris et encaissé sur Caisse 01 ou Caisse 03.",
          &SettingsWorkingCopy::shareParkedOrdersAcrossLanes },
        { "Validation stricte des bons d'avoir & fidélité via le Hub",
          "Empêche la double dépense sur deux caisses en bloquant les bons si la Caisse Principale est hors-ligne.",
          &SettingsWorkingCopy::strictOfflineVoucherBlock },
    };
    for (const Lane& lane : lanes) {
        // Copied because the callback outlives `lanes`, which is local to the constructor. The
        // callback also asks the dialog for the draft at each toggle instead of keeping a
        // reference to it.
        auto member = lane.value;
        column->addWidget(SettingsRows::switchRow(QString::fromUtf8(lane.label), draft.*member,
                                                  [this, member](bool on) { _dialog.draft().*member = on; }, this,
                                                  QString::fromUtf8(lane.subtitle))
                              .row);
    }
    // Has to come last, since it uses the badge, both chips, the code field and the address row.
    refresh();
}

// Switches the draft's role, then adapts the station code to it. The role is set first because
// stationCodeForRole() is given the draft's new role along with the current code.
void SettingsMultiTillCard::chooseRole(bool secondary)
{
    SettingsWorkingCopy& draft = _dialog.draft();
    draft.chooseRole(secondary ? DeviceRole::secondaryPos : DeviceRole::masterPos);
    const QString code = SettingsGeneralRules::stationCodeForRole(draft.deviceRole, _code->text());
    if (code != _code->text())
        _code->setText(code);
    // setText() does not trigger the textEdited handler, so the code is stored by hand. Reading it
    // back from the field also applies the six-character limit.
    draft.stationCode = _code->text();
    refresh();
}

// Brings the display in line with the draft's role and the code field. It writes nothing to the
// draft, so it can be called after any change.
void SettingsMultiTillCard::refresh()
{
    // Any role other than secondaryPos is shown as the principal till.
    const bool secondary = _dialog.draft().deviceRole == DeviceRole::secondaryPos;
    _master->setChecked(!secondary);
    _secondary->setChecked(secondary);
    _masterIpRow->setVisible(secondary);
    _badge->setText(SettingsGeneralRules::ticketBadge(_code->text(), QDate::currentDate().year()));
}

void SettingsMultiTillCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Stacks the role chips on a narrow card: 519 pixels puts them in a column, 520 side by side.
    // Qt delivers a resize event before a widget is first shown, so the initial direction is
    // corrected in time.
    _chips->setDirection(event->size().width() < 520 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}
