/*
 * Builds the header's widgets once and then restyles them all from a few stored values. The
 * setters store the window's shape, the warehouse label or the sync state, then call `paint`,
 * which derives visibility, colours, icons and text from them. Clicks leave as signals and change
 * nothing here, so the header looks different only after a setter has been called.
 * `warehouseLabel` stands apart: it reads the settings and returns a text, which reaches the
 * header only through `setWarehouseLabel`.
 */
#include "views/management/management_header.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "views/sales_screen/glyph_icon.h"

namespace {

// Written as #AARRGGBB, a form Qt style sheets read, so a translucent theme colour keeps its
// alpha.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

QString tint(const QColor& colour, double opacity)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(opacity, 0, 'f', 2);
}

// Both the chip's maximum width and the ellipsis sum in `paint` use this; were they to differ, the
// label would be cut too early or clipped.
constexpr int kChipMaxWidth = 220;

} // namespace

// The first usable answer wins: selected name, company name, Dolibarr id, default id, then a fixed
// text, so the result is never empty. Names made only of spaces count as missing, and so do ids
// below 1. With both names blank, a Dolibarr id of 0 and a default id of 3, the label is "Entrepôt
// #3".
QString ManagementHeader::warehouseLabel(const SettingsProvider& settings)
{
    const QString selected = settings.selectedWarehouseName().trimmed();
    if (!selected.isEmpty())
        return selected;
    const QString company = settings.companyName().trimmed();
    if (!company.isEmpty())
        return company;
    if (settings.dolibarrWarehouseId() >= 1)
        return QStringLiteral("Entrepôt #%1").arg(settings.dolibarrWarehouseId());
    if (settings.defaultWarehouseId() >= 1)
        return QStringLiteral("Entrepôt #%1").arg(settings.defaultWarehouseId());
    return QStringLiteral("Magasin Principal (Local)");
}

ManagementHeader::ManagementHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("managementHeader"));
    // A QWidget subclass does not draw a style sheet background by itself; without this the
    // surface colour and bottom border set in `paint` would not show.
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 10, 6);
    row->setSpacing(10);

    _icon = new QLabel(this);
    _icon->setFixedSize(36, 36);
    _icon->setAlignment(Qt::AlignCenter);
    row->addWidget(_icon);

    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    _title = new QLabel(QStringLiteral("Administration & gestion · KAVRI"), this);
    _title->setObjectName(QStringLiteral("managementTitle"));
    // Ignored width keeps a long title from imposing a minimum width on the header; the title
    // takes what the row leaves it. The label under it follows the same rule.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(_title);
    _under = new QPushButton(this);
    _under->setObjectName(QStringLiteral("warehouseUnderTitle"));
    _under->setFlat(true);
    _under->setCursor(Qt::PointingHandCursor);
    _under->setToolTip(QStringLiteral("Gérer les Dépôts & Entrepôts"));
    _under->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    titles->addWidget(_under);
    // The titles alone stretch, which pushes the pill, chip and buttons to the right edge.
    row->addLayout(titles, 1);

    _pill = new QLabel(QStringLiteral("Sync ERP..."), this);
    _pill->setObjectName(QStringLiteral("erpSyncPill"));
    _pill->setAlignment(Qt::AlignCenter);
    _pill->setFixedHeight(28);
    row->addWidget(_pill);

    _chip = new QPushButton(this);
    _chip->setObjectName(QStringLiteral("warehouseChip"));
    _chip->setCursor(Qt::PointingHandCursor);
    _chip->setToolTip(QStringLiteral("Gérer les Dépôts & Entrepôts"));
    _chip->setMaximumWidth(kChipMaxWidth);
    _chip->setFixedHeight(36);
    auto* chipRow = new QHBoxLayout(_chip);
    chipRow->setContentsMargins(10, 0, 8, 0);
    chipRow->setSpacing(6);
    auto* chipIcon = new QLabel(_chip);
    chipIcon->setObjectName(QStringLiteral("warehouseChipIcon"));
    chipIcon->setFixedSize(18, 18);
    _chipText = new QLabel(_chip);
    _chipText->setObjectName(QStringLiteral("warehouseChipText"));
    _chipText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* plus = new QLabel(_chip);
    plus->setObjectName(QStringLiteral("warehouseChipPlus"));
    plus->setFixedSize(16, 16);
    // The chip's labels lie over the button, so they must let the mouse through or a tap on them
    // would not click the chip. Only the text stretches; the icons keep their fixed sizes.
    for (QLabel* part : {chipIcon, _chipText, plus}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        chipRow->addWidget(part, part == _chipText ? 1 : 0);
    }
    row->addWidget(_chip);

    _refresh = new QPushButton(this);
    _refresh->setObjectName(QStringLiteral("managementRefresh"));
    _refresh->setToolTip(QStringLiteral("Actualiser et synchroniser avec Kavri ERP"));
    // The button shows only an icon, so its tooltip also serves as the name a screen reader
    // announces.
    _refresh->setAccessibleName(_refresh->toolTip());
    _refresh->setCursor(Qt::PointingHandCursor);
    row->addWidget(_refresh);
    _close = new QPushButton(this);
    _close->setObjectName(QStringLiteral("managementClose"));
    _close->setToolTip(QStringLiteral("Fermer"));
    _close->setAccessibleName(_close->toolTip());
    _close->setCursor(Qt::PointingHandCursor);
    row->addWidget(_close);

    connect(_chip, &QPushButton::clicked, this, &ManagementHeader::warehouseRequested);
    connect(_under, &QPushButton::clicked, this, &ManagementHeader::warehouseRequested);
    connect(_refresh, &QPushButton::clicked, this, &ManagementHeader::refreshRequested);
    connect(_close, &QPushButton::clicked, this, &ManagementHeader::closeRequested);
    // Must stay last: it runs `paint`, which uses every widget created above.
    setForm(false, false);
}

// `low` affects the minimum height alone, while `narrow` also decides the button size here and,
// through `paint`, what is visible and how large the title is.
void ManagementHeader::setForm(bool narrow, bool low)
{
    _narrow = narrow;
    _low = low;
    setMinimumHeight(low ? 46 : 56);
    const int side = narrow ? 44 : 48;
    _refresh->setFixedSize(side, side);
    _close->setFixedSize(side, side);
    paint();
}

void ManagementHeader::setWarehouseLabel(const QString& label)
{
    _warehouse = label;
    paint();
}

void ManagementHeader::setSyncing(bool syncing)
{
    _syncing = syncing;
    paint();
}

// Not a paint event: it is called by the setters and may be run again at any time, since each
// property is set afresh from the stored state and the theme colours of the moment.
void ManagementHeader::paint()
{
    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor ink = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    const QColor border = AppTheme::borderOf(this);
    // The rule names this widget's id so that the background and border do not spread to the
    // labels and buttons inside.
    setStyleSheet(QStringLiteral("#managementHeader { background: %1; border-bottom: 1px solid %2; }")
                      .arg(css(AppTheme::surfaceOf(this)), css(border)));
    _icon->setPixmap(glyphIcon(QStringLiteral("dashboard"), blue, 22).pixmap(22, 22));
    _icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(tint(blue, 0.12)));
    _title->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 800;").arg(css(ink)).arg(_narrow ? 15 : 18));

    // This and the chip's visibility below are opposites, so the warehouse is shown in one place
    // at a time.
    _under->setVisible(_narrow);
    _under->setText(_warehouse);
    _under->setAccessibleName(_warehouse);
    _under->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 11px; font-weight: 600; text-align: left;"
                                         " border: none; padding: 0; background: transparent; }"
                                         "QPushButton:focus { color: %2; text-decoration: underline; }")
                              .arg(css(muted), css(blue)));
    // On a narrow window the pill stays hidden even during a sync; the refresh button's changed
    // icon and disabled look then carry the message.
    _pill->setVisible(!_narrow && _syncing);
    _pill->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 14px; padding: 0 10px;"
                                        "font-size: 12px; font-weight: 800;")
                             .arg(css(blue), tint(blue, 0.10), tint(blue, 0.40)));

    _chip->setVisible(!_narrow);
    _chip->setAccessibleName(_warehouse);
    // Cut with an ellipsis in the room the chip leaves beside its two icons.
    QFont chipFont = _chipText->font();
    // The font is set on the label and measured from the same object, so the ellipsis is computed
    // for the text as drawn.
    chipFont.setPixelSize(13);
    chipFont.setBold(true);
    _chipText->setFont(chipFont);
    const QFontMetrics chipMetrics(chipFont);
    // Everything in the chip but its text: margins 10 and 8, icons 18 and 16, two gaps of 6, and 4
    // to spare, 68 in all. The text may thus take 220 - 68 = 152 pixels. Change it together with
    // the margins, sizes and spacing set in the constructor.
    constexpr int kChipRest = 10 + 8 + 18 + 16 + 2 * 6 + 4;
    _chipText->setText(chipMetrics.elidedText(_warehouse, Qt::ElideRight, kChipMaxWidth - kChipRest));
    _chipText->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(ink)));
    _chip->setStyleSheet(QStringLiteral("#warehouseChip { background: %1; border: 1px solid %2; border-radius: 18px; }"
                                        "#warehouseChip:focus { border: 2px solid %3; }")
                             .arg(css(AppTheme::cardOf(this)), css(border), css(blue)));
    // A button's size hint does not count the layout inside it, and the text label asks for no
    // width, so the chip's width has to be given. A text 100 pixels wide gives 168; the result is
    // capped at 220.
    _chip->setMinimumWidth(std::min(kChipMaxWidth, kChipRest + chipMetrics.horizontalAdvance(_chipText->text())));
    // The two icon labels are not kept as members and are found by the object names given in the
    // constructor; a name changed in one place only would leave the icon blank without any error.
    if (auto* icon = _chip->findChild<QLabel*>(QStringLiteral("warehouseChipIcon")))
        icon->setPixmap(glyphIcon(QStringLiteral("storefront"), blue, 18).pixmap(18, 18));
    if (auto* plus = _chip->findChild<QLabel*>(QStringLiteral("warehouseChipPlus")))
        plus->setPixmap(glyphIcon(QStringLiteral("add"), muted, 16).pixmap(16, 16));

    const int glyph = _narrow ? 20 : 22;
    // Disabled during a sync, the button cannot ask for a second refresh by a click until
    // `setSyncing(false)`.
    _refresh->setEnabled(!_syncing);
    _refresh->setIcon(glyphIcon(_syncing ? QStringLiteral("sync") : QStringLiteral("refresh"), _syncing ? blue : ink, glyph));
    _close->setIcon(glyphIcon(QStringLiteral("close"), ink, glyph));
    for (QPushButton* button : {_refresh, _close}) {
        button->setIconSize(QSize(glyph, glyph));
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                             "QPushButton:focus { border: 2px solid %3; }"
                                             "QPushButton:disabled { background: %4; border-color: %5; }")
                                  .arg(css(AppTheme::cardOf(this)), css(border), css(blue), tint(blue, 0.08), tint(blue, 0.35)));
    }
}
