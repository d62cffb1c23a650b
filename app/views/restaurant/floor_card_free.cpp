#include "views/restaurant/floor_card_free.h"

#include <algorithm>
#include <cmath>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/sales_screen/glyph_icon.h"

using namespace FloorCardLook;

FloorCardFree::FloorCardFree(FloorPlanWorkspace& workspace, QWidget* parent)
    : Frame(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorCardFree"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    _badge = new QLabel(this);
    _badge->setObjectName(QStringLiteral("floorCardFreeBadge"));
    _badge->setFixedSize(44, 44);
    _badge->setAlignment(Qt::AlignCenter);
    header->addWidget(_badge, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("floorCardTitle"));
    _title->setWordWrap(true);
    _chip = chip(QStringLiteral("floorCardStatusChip"), this);
    titleRow->addWidget(_title);
    titleRow->addWidget(_chip);
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    _subtitle = new QLabel(this);
    _subtitle->setObjectName(QStringLiteral("floorCardSubtitle"));
    _subtitle->setWordWrap(true);
    titles->addWidget(_subtitle);
    header->addLayout(titles, 1);
    _close = squareKey(QStringLiteral("floorCardClose"), QStringLiteral("close"), this);
    _close->setToolTip(QStringLiteral("Désélectionner"));
    _close->setAccessibleName(QStringLiteral("Désélectionner"));
    onTap(_close, [this] { _workspace.restaurant().selectTable(std::nullopt); });
    header->addWidget(_close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* coversRow = new QHBoxLayout;
    coversRow->setSpacing(8);
    _coversCaption = new QLabel(QStringLiteral("Couverts"), this);
    coversRow->addWidget(_coversCaption);
    coversRow->addStretch(1);
    _minus = squareKey(QStringLiteral("floorCardCoversMinus"), QStringLiteral("remove"), this);
    _covers = new QLabel(this);
    _covers->setObjectName(QStringLiteral("floorCardCovers"));
    _covers->setAlignment(Qt::AlignCenter);
    _covers->setMinimumWidth(76);
    _plus = squareKey(QStringLiteral("floorCardCoversPlus"), QStringLiteral("add"), this);
    onTap(_minus, [this] {
        if (_workspace.selectedGuestCount() > kMinCovers)
            _workspace.setSelectedGuestCount(_workspace.selectedGuestCount() - 1);
    });
    onTap(_plus, [this] {
        if (_workspace.selectedGuestCount() < kMaxCovers)
            _workspace.setSelectedGuestCount(_workspace.selectedGuestCount() + 1);
    });
    coversRow->addWidget(_minus);
    coversRow->addWidget(_covers);
    coversRow->addWidget(_plus);
    column->addLayout(coversRow);

    auto* picks = new QGridLayout;
    picks->setSpacing(8);
    for (int count = 1; count <= 8; ++count) {
        auto* key = new QPushButton(QString::number(count), this);
        key->setObjectName(QStringLiteral("floorCardCoversPick%1").arg(count));
        key->setMinimumSize(60, 44);
        key->setMaximumHeight(44);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        onTap(key, [this, count] { _workspace.setSelectedGuestCount(count); });
        picks->addWidget(key, (count - 1) / 4, (count - 1) % 4);
        _picks << key;
    }
    column->addLayout(picks);

    _open = filledButton(QStringLiteral("floorCardOpen"), QStringLiteral("Ouvrir / Commander"), QStringLiteral("restaurant_menu"), kGreen, 54, this);
    onTap(_open, [this] { _workspace.enterTable(_table, _workspace.selectedGuestCount()); });
    column->addWidget(_open);
}

void FloorCardFree::showTable(const RestaurantTable& table, const QString& floorName)
{
    _table = table;
    restyle();
    setText(_badge, table.name);
    setText(_title, QStringLiteral("Table ") + table.name);
    setChip(_chip, QStringLiteral("Libre"), kGreen);
    setText(_subtitle, (floorName.isEmpty() ? QString() : floorName + QStringLiteral(" • ")) + QString::number(table.seats) + QStringLiteral(" places"));

    const int covers = _workspace.selectedGuestCount();
    setText(_covers, QString::number(covers) + QStringLiteral(" couv."));
    _minus->setEnabled(covers > kMinCovers);
    _plus->setEnabled(covers < kMaxCovers);
    for (int i = 0; i < _picks.size(); ++i)
        setSheet(_picks[i], tintedKeySheet(kGreen, covers == i + 1, this));
}

void FloorCardFree::restyle()
{
    const bool dark = AppTheme::isDarkContext(this);
    if (_styled && dark == _styledDark)
        return;
    _styled = true;
    _styledDark = dark;
    const QColor text = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    _badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 10px; font-size: 15px; font-weight: 800; }").arg(kGreen.name()));
    _title->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 17px; font-weight: 800; }").arg(text.name()));
    _subtitle->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 12px; }").arg(muted.name()));
    _coversCaption->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 14px; font-weight: 700; }").arg(text.name()));
    _covers->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 16px; font-weight: 800; }").arg(text.name()));
    for (QPushButton* key : {_close, _minus, _plus})
        styleKey(key, this);
    for (QPushButton* key : std::as_const(_picks))
        key->setStyleSheet(QString()); // set again by showTable for the new theme
    update();
}

void FloorCardFree::resizeEvent(QResizeEvent* event)
{
    Frame::resizeEvent(event);
    // The quick picks are half again as wide as high, never under a finger's 44.
    const int width = (event->size().width() - 2 * 16 - 3 * 8) / 4;
    const int height = std::max(44, int(std::lround(width / 1.5)));
    for (QPushButton* key : std::as_const(_picks))
        if (key->minimumHeight() != height || key->maximumHeight() != height)
            key->setFixedHeight(height);
}
