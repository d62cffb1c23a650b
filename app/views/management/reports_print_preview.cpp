/*
 * Lays the report out as a sheet of paper in a modal dialog, above a close and a print button. The
 * constructor builds the frame and asks buildSheet for the sheet, which is filled from top to
 * bottom through addRow and addDivider. Both append to the layout held in _sheet, so that member
 * has to be set before the first of them is called. The figures come ready from the snapshot; here
 * they are only rounded and put into text.
 */
#include "views/management/reports_print_preview.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "config/app_theme.h"
#include "utils/rounding.h"
#include "views/management/analytics_figures.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

namespace {

// The sheet stands for paper: white with dark ink in either theme.
const QColor kInk(Qt::black);
const QColor kGreyInk(Qt::darkGray);

// The report's figures are sums: to the cent first, so that a net of nothing (a day's sales all
// refunded) reads 0,00 as on the paper, not "-0,00".
QString money(double value)
{
    // Adding 0.0 turns a negative zero into a plain one: a sum of -0.001 rounded to -0.0 becomes
    // 0.0. A figure that is not finite is shown as zero.
    return AnalyticsFigures::money(std::isfinite(value) ? Rounding::cents(value) + 0.0 : 0.0);
}

// Makes a label with its own fixed look, so the theme's text colour does not reach the white
// sheet. It wraps by default; addRow turns that off for amounts.
QLabel* inkLabel(const QString& text, const QColor& colour, int weight, int size, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The arguments fill the places in the order colour, size, weight, while the function takes
    // weight before size.
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3; background: transparent;")
                             .arg(CartViews::colourText(colour))
                             .arg(size)
                             .arg(weight));
    return label;
}

} // namespace

ReportsPrintPreview::ReportsPrintPreview(const ReportsPrintSnapshot& snapshot, const QDateTime& now, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("reportsPrintPreview"));
    setWindowTitle(QStringLiteral("Aperçu Impression Rapport CA & TVA"));
    setWindowIcon(glyphIcon(QStringLiteral("print"), AppTheme::accentBlueOf(this), 24));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* title = new QLabel(this);
    title->setText(QStringLiteral("Aperçu Impression Rapport CA & TVA"));
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 17px; font-weight: 800;").arg(CartViews::colourText(AppTheme::textOf(this))));
    auto* head = new QHBoxLayout();
    head->addWidget(CartViews::iconLabel(QStringLiteral("print"), 24, AppTheme::accentBlueOf(this), this));
    head->addWidget(title, 1);
    column->addLayout(head);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("reportsPrintPreviewScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the sheet, which is built without a parent. It has to be
    // in place here because the minimum height below is read from its size hint: a hint of 480
    // gives 484, one of 900 stops at 600 and scrolls.
    scroll->setWidget(buildSheet(snapshot, now));
    scroll->setMinimumWidth(420);
    scroll->setMaximumWidth(500 + 24);
    // The whole sheet when the screen allows; a long VAT list scrolls.
    scroll->setMinimumHeight(qMin(scroll->widget()->sizeHint().height() + 4, 600));
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    _close = new QPushButton(QStringLiteral("Fermer"), this);
    _close->setObjectName(QStringLiteral("reportsPrintClose"));
    CartViews::styleButton(_close, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this), true);
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(_close);
    _print = new QPushButton(glyphIcon(QStringLiteral("print"), Qt::white, 20), QStringLiteral("Imprimer Ticket/Rapport"), this);
    _print->setObjectName(QStringLiteral("reportsPrintSend"));
    CartViews::styleButton(_print, AppTheme::accentBlueOf(this), Qt::white, 48, std::nullopt, true);
    // Enter prints, as the default button of the dialog.
    _print->setDefault(true);
    _print->setAutoDefault(true);
    connect(_print, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(_print);
    column->addLayout(buttons);
    // Only the starting size; it comes after the last addLayout so that the size hint counts the
    // whole content.
    resize(548, sizeHint().height());
    _print->setFocus();
}

// Fills the sheet in reading order and returns a holder without a parent, which the caller must
// hand to an owner. The holder takes the full width of the scroll area while the sheet inside
// stops at 500 pixels.
QWidget* ReportsPrintPreview::buildSheet(const ReportsPrintSnapshot& s, const QDateTime& now)
{
    auto* holder = new QWidget();
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* sheet = new QFrame(holder);
    sheet->setObjectName(QStringLiteral("reportsPrintSheet"));
    sheet->setMaximumWidth(500);
    // The rule names the sheet by its object name; without that selector, the labels and dividers
    // inside would take on the border and the rounding too.
    sheet->setStyleSheet(QStringLiteral("#reportsPrintSheet { background: white; border: 1px solid %1; border-radius: 6px; }")
                             .arg(CartViews::colourText(QColor(Qt::lightGray))));
    centre->addWidget(sheet, 1);
    // From here on addRow and addDivider can be used: they add to this layout and take its parent
    // widget as the parent of what they create.
    _sheet = new QVBoxLayout(sheet);
    _sheet->setContentsMargins(20, 18, 20, 18);
    _sheet->setSpacing(8);

    QLabel* heading = inkLabel(QStringLiteral("KAVRI POS - RAPPORT CA & DÉCLARATION TVA"), kInk, 800, 16, sheet);
    heading->setAlignment(Qt::AlignCenter);
    _sheet->addWidget(heading);
    QLabel* edited = inkLabel(QStringLiteral("Édité le : ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm")), kGreyInk, 400, 12, sheet);
    edited->setAlignment(Qt::AlignCenter);
    _sheet->addWidget(edited);
    addDivider();
    _sheet->addWidget(inkLabel(QStringLiteral("Période analysée : ") + s.periodLabel, kInk, 700, 14, sheet));

    // The accents follow the theme of the dialog, unlike the ink, and mark only the refunds, the
    // VAT total and the net total.
    const QColor red = AppTheme::accentRedOf(this);
    addRow(QStringLiteral("CA Brut TTC (Ventes) :"), money(s.grossTtc) + QStringLiteral(" (%1)").arg(s.salesCount), kInk, 400);
    // Refunds are held as a positive figure, the one subtracted from the gross, so they go through
    // deduction instead of money. The number in brackets counts them.
    addRow(QStringLiteral("Avoirs / Retours TTC :"), AnalyticsFigures::deduction(s.refundsTtc) + QStringLiteral(" (%1)").arg(s.refundsCount), red, 400);
    addDivider();
    addRow(QStringLiteral("CHIFFRE D'AFFAIRES NET HT :"), money(s.netHt), kInk, 700);
    addRow(QStringLiteral("TOTAL TVA NETTE COLLECTÉE :"), money(s.netVat), AppTheme::accentOrangeOf(this), 700);
    addRow(QStringLiteral("CHIFFRE D'AFFAIRES NET TTC :"), money(s.netTtc), AppTheme::primaryGreenOf(this), 900, 16);
    addDivider();
    addRow(QStringLiteral("Total Réglé / Encaissé :"), money(s.settledTtc), kInk, 400);
    addRow(QStringLiteral("Crédits Clients Accordés :"), money(s.creditGranted), kInk, 400);
    addRow(QStringLiteral("Marge Commerciale Nette HT :"),
           money(s.netProfitHt) + QStringLiteral(" (") + AnalyticsFigures::percent(s.marginRate) + QStringLiteral("%)"), kInk, 700);
    // With no VAT line the divider and the heading are left out as well, so no empty section
    // shows.
    if (!s.vatLines.isEmpty()) {
        addDivider();
        _sheet->addWidget(inkLabel(QStringLiteral("VENTILATION TVA PAR TAUX :"), kInk, 700, 13, sheet));
        for (const ReportsPrintSnapshot::VatLine& line : s.vatLines)
            addRow(QStringLiteral("Taux ") + line.rateLabel + QStringLiteral(" (HT: ") + money(line.netHt) + QStringLiteral(")"),
                   QStringLiteral("TVA: ") + money(line.netVat), kInk, 400, 13);
    }
    addDivider();
    // productLines is the number of product rows in the figures, not the quantity sold.
    _sheet->addWidget(inkLabel(QStringLiteral("Volume articles vendus : %1 référence(s)").arg(s.productLines), kInk, 400, 13, sheet));
    // Height left over goes below the last line instead of spreading the rows apart.
    _sheet->addStretch(1);
    return holder;
}

// Adds one line to the end of the sheet, label on the left and amount on the right. Every row uses
// the same two object names, so a search by name finds one label per row, in no way a unique one.
void ReportsPrintPreview::addRow(const QString& label, const QString& value, const QColor& colour, int weight, int size)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    QWidget* sheet = _sheet->parentWidget();
    QLabel* left = inkLabel(label, colour, weight, size, sheet);
    left->setObjectName(QStringLiteral("reportsPrintLabel"));
    QLabel* right = inkLabel(value, colour, weight, size, sheet);
    right->setObjectName(QStringLiteral("reportsPrintValue"));
    // An amount must not break over two lines. The label holds the stretch and still wraps, so a
    // long one grows downwards beside its figure.
    right->setWordWrap(false);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(left, 1);
    row->addWidget(right, 0);
    _sheet->addLayout(row);
}

// Draws the rule as a frame one pixel high with a background, its own border switched off so that
// nothing else takes up that pixel.
void ReportsPrintPreview::addDivider()
{
    auto* line = new QFrame(_sheet->parentWidget());
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(CartViews::colourText(QColor(Qt::lightGray))));
    _sheet->addWidget(line);
}
