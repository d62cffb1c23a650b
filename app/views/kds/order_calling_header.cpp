/*
 * Shows the board's top bar: brand mark, titles, clock and the button that asks for
 * administration. The constructor builds the fixed parts and leaves the brand and the time blank,
 * so setBrand() and setClock() must both be called before the bar is complete. Both can be called
 * again at any time, and setBrand() rebuilds the mark only if its inputs changed. The header
 * decides nothing about access: a press on the button is just passed on as a signal. The text
 * getters report what the labels hold, leaving out hidden parts.
 */
#include "views/kds/order_calling_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/kds/order_calling_format.h"
#include "views/kds/order_calling_look.h"
#include "views/kiosk/widgets/kiosk_brand_logo.h"
#include "views/widgets/eliding_label.h"

using namespace OrderCallingLook;

namespace {

// The 48 × 48 box that stands for the brand when the board shows no logo picture.
class EmblemBox : public QWidget {
public:
    EmblemBox(const IconGlyph& glyph, const QColor& colour, QWidget* parent)
        : QWidget(parent)
        , _glyph(glyph)
        , _colour(colour)
    {
        setObjectName(QStringLiteral("boardEmblemBox"));
        setFixedSize(48, 48);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(withAlpha(_colour, 0.45), 1.2));
        p.setBrush(withAlpha(_colour, 0.16));
        // The inset is half the 1.2 pen, so the outline is not cut at the widget's edge. The
        // conversion to QRectF is what allows fractions here.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
        drawIcon(p, rect(), _glyph.name, _colour, 28);
    }

private:
    IconGlyph _glyph;
    QColor _colour;
};

} // namespace

// The row is filled with texts, clock chip and button; no mark is created yet, and setBrand()
// later inserts it in front of them at index 0.
OrderCallingHeader::OrderCallingHeader(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("boardHeader"));
    setStyleSheet(QStringLiteral("#boardHeader{background:%1;border:1px solid %2;border-radius:18px;}"
                                 "#boardHeader QLabel{background:transparent;border:none;}")
                      .arg(css(QColor(panel)), css(QColor(tileBorder))));
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(16, 12, 16, 12);
    _row->setSpacing(14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    _brand = new ElidingLabel(this);
    _brand->setObjectName(QStringLiteral("boardBrandName"));
    _slash = new QLabel(QStringLiteral("/"), this);
    _slash->setStyleSheet(QStringLiteral("color:%1;font-size:24px;font-weight:700;").arg(css(QColor(muted))));
    _title = new ElidingLabel(QStringLiteral("SUIVI DES COMMANDES"), this);
    _title->setObjectName(QStringLiteral("boardTitle"));
    _title->setStyleSheet(QStringLiteral("color:%1;font-size:24px;font-weight:900;letter-spacing:1px;").arg(css(QColor(text))));
    // The brand name gives way first: the board's own title stays whole where it can.
    _brand->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _brand->setMinimumWidth(40);
    _title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The style sheet's font reaches a label only when it is polished, normally at first show.
    // Without this call the next line would measure the title in the default font and the minimum
    // width would be wrong.
    _title->ensurePolished();
    _title->setMinimumWidth(_title->fontMetrics().horizontalAdvance(_title->text()) + 4);
    titleRow->addWidget(_brand, 0);
    titleRow->addWidget(_slash);
    titleRow->addWidget(_title, 0);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    _subtitle = new ElidingLabel(this);
    _subtitle->setObjectName(QStringLiteral("boardSubtitle"));
    _subtitle->setStyleSheet(QStringLiteral("color:%1;font-size:15px;").arg(css(QColor(muted))));
    texts->addWidget(_subtitle);
    // Only the texts stretch, which pushes the clock chip and the button to the far end.
    _row->addLayout(texts, 1);

    auto* chip = new QFrame(this);
    chip->setObjectName(QStringLiteral("boardClockChip"));
    chip->setStyleSheet(QStringLiteral("#boardClockChip{background:%1;border:1px solid %2;border-radius:12px;}")
                            .arg(css(QColor(tile)), css(QColor(tileBorder))));
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(12, 6, 14, 6);
    chipRow->setSpacing(8);
    _dot = new QLabel(chip);
    _dot->setObjectName(QStringLiteral("boardLiveDot"));
    _dot->setFixedSize(10, 10);
    // A radius of 5 on a 10 × 10 label makes a full circle.
    _dot->setStyleSheet(QStringLiteral("background:%1;border-radius:5px;").arg(css(QColor(OrderCallingFormat::kReadyGreen))));
    chipRow->addWidget(_dot);
    auto* clockIcon = new QLabel(chip);
    clockIcon->setPixmap(iconPixmap(QStringLiteral("schedule"), QColor(muted), 22));
    chipRow->addWidget(clockIcon);
    _clock = new QLabel(chip);
    _clock->setObjectName(QStringLiteral("boardClock"));
    _clock->setStyleSheet(QStringLiteral("color:%1;font-size:24px;font-weight:800;").arg(css(QColor(text))));
    chipRow->addWidget(_clock);
    _row->addWidget(chip, 0, Qt::AlignVCenter);

    _admin = new QPushButton(this);
    _admin->setObjectName(QStringLiteral("boardAdminButton"));
    _admin->setToolTip(QStringLiteral("Administration écran TV (Code PIN requis)"));
    _admin->setIcon(QIcon(iconPixmap(QStringLiteral("lock"), QColor(muted), 24)));
    _admin->setIconSize(QSize(28, 28));
    _admin->setFixedSize(52, 52);
    _admin->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:1px solid %2;border-radius:12px;}"
                                         "QPushButton:focus{border:2px solid %3;}QPushButton:pressed{background:%2;}")
                              .arg(css(QColor(tile)), css(QColor(tileBorder)), css(QColor(text))));
    _row->addWidget(_admin, 0, Qt::AlignVCenter);
    connect(_admin, &QPushButton::clicked, this, &OrderCallingHeader::adminRequested);
}

// Applies the venue's identity. Labels are refreshed on each call, since brandName is not part of
// the key that guards the mark; with the brand identity off, the name, slogan and logo are all
// left out.
void OrderCallingHeader::setBrand(const RestaurantVisualIdentity& identity, const QString& brandName)
{
    const bool brand = identity.tvUseBrandIdentity;
    const QColor primary = OrderCallingFormat::primaryColour(identity);
    const bool logo = brand && identity.logoPath && !identity.logoPath->trimmed().isEmpty();
    // The logo is rebuilt only when what it shows changed.
    const QString key = identity.toJson() + QLatin1Char('|') + QString::number(logo);
    if (key != _brandKey) {
        _brandKey = key;
        // Deleting a widget also takes it out of its layout, so index 0 is free for the new one.
        // Both kinds of mark are children of the header, which owns them.
        delete _logo;
        if (logo)
            _logo = new KioskBrandLogo(identity, 48, false, true, 2.6, this);
        else
            _logo = new EmblemBox(identity.brandEmblemIcon(), primary, this);
        _row->insertWidget(0, _logo, 0, Qt::AlignVCenter);
    }
    // The slash shares this condition with the name, so the title never begins with a lone
    // separator.
    const bool named = brand && !brandName.trimmed().isEmpty();
    _brand->setText(named ? brandName.trimmed().toUpper() : QString());
    _brand->setStyleSheet(QStringLiteral("color:%1;font-size:24px;font-weight:900;letter-spacing:1px;").arg(css(primary)));
    _brand->setVisible(named);
    _slash->setVisible(named);
    const bool slogan = brand && !identity.brandSlogan.trimmed().isEmpty();
    // Without a slogan the line becomes a full instruction to the customer; with one, a shorter
    // instruction follows it.
    _subtitle->setText(slogan ? identity.brandSlogan.trimmed() + QStringLiteral(" • Retrait au comptoir dès affichage de votre numéro")
                              : QStringLiteral("Présentez votre ticket au comptoir dès l'affichage de votre numéro dans la colonne PRÊT À RETIRER"));
}

// No timer runs here: the time on show moves only when the caller passes a new one. live switches
// just the green dot.
void OrderCallingHeader::setClock(const QDateTime& now, bool live)
{
    _clock->setText(now.toString(QStringLiteral("HH:mm")));
    _dot->setVisible(live);
}

// Visibility is asked relative to the header, so the brand part is counted correctly even before
// the window is shown.
QString OrderCallingHeader::titleText() const
{
    return _brand->isVisibleTo(this) ? _brand->text() + QStringLiteral(" / ") + _title->text() : _title->text();
}

QString OrderCallingHeader::subtitleText() const
{
    return _subtitle->text();
}

QString OrderCallingHeader::clockText() const
{
    return _clock->text();
}

bool OrderCallingHeader::showsLiveDot() const
{
    return _dot->isVisibleTo(this);
}

bool OrderCallingHeader::showsBrandLogo() const
{
    // The cast gives null for an EmblemBox and for a mark not yet built, so both answer false.
    return qobject_cast<KioskBrandLogo*>(_logo) != nullptr;
}
