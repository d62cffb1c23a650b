/*
 * Builds the losses tab and keeps it in step with the panel's data. The constructor creates the
 * pills, one chip per reason, the list and the empty page. A click on a chip stores its code in
 * _reason, and redraw then filters the panel's logs into the model and derives the pills, chip
 * styles and visible page from it. A reload of the panel's data leads to the same redraw, with the
 * chosen reason kept. Declaring a loss goes through a dialog and, if confirmed, the panel's
 * afterWrite.
 */
#include "views/management/recipes_waste_waste_tab.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/recipes_waste_figures.h"
#include "views/management/recipes_waste_panel.h"
#include "views/management/recipes_waste_pieces.h"
#include "views/management/waste_declare_dialog.h"
#include "views/management/waste_log_delegate.h"
#include "views/management/waste_log_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

QWidget* emptyState(QWidget* parent)
{
    return RecipesWastePieces::emptyState(QStringLiteral("wasteLogsEmpty"), QStringLiteral("inventory"),
        QStringLiteral("Aucune perte ou casse enregistrée"),
        QStringLiteral("Déclarez vos pertes (péremption, casse, invendu, erreur cuisine) pour ajuster le stock et suivre la démarque."),
        parent);
}

} // namespace

RecipesWasteWasteTab::RecipesWasteWasteTab(BomRecipeAndWastePanel& panel, QWidget* parent)
    : QWidget(parent)
    , _panel(panel)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(12);

    column->addWidget(RecipesWastePieces::summaryRow(
        {{QStringLiteral("wastePillCount"), QStringLiteral("warning"), QStringLiteral("Déclarations")},
            {QStringLiteral("wastePillCost"), QStringLiteral("payments"), QStringLiteral("Coût Total Perdu HT")}},
        _pills,
        [this](QWidget* row) {
            // Kept in _declare from inside the callback, because the summary row places the button
            // and the constructor connects it later.
            _declare = RecipesWastePieces::actionButton(QStringLiteral("btn_declare_waste"), QStringLiteral("Déclarer une Perte / Casse"),
                QStringLiteral("delete"), AppTheme::accentRedOf(this), row);
            return _declare;
        },
        this));

    // The chips stay on one line and scroll sideways on a narrow tab, instead of wrapping and
    // taking height from the list.
    auto* chipsScroll = new QScrollArea(this);
    chipsScroll->setObjectName(QStringLiteral("wasteFilterScroll"));
    chipsScroll->setFrameShape(QFrame::NoFrame);
    chipsScroll->setWidgetResizable(true);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* chips = new QWidget(chipsScroll);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    // "all" is not a declared reason, so it is put ahead of the codes from reasons(). It matches
    // the initial value of _reason, which makes "Tous" the chip highlighted at first.
    QList<std::pair<QString, QString>> choices{{QStringLiteral("all"), QStringLiteral("Tous")}};
    for (const RecipesWaste::Reason& r : RecipesWaste::reasons())
        choices.append({r.code, r.label});
    for (const auto& [code, label] : choices) {
        QPushButton* chip = RecipesWastePieces::filterChip(QStringLiteral("waste_filter_") + code, label, chips);
        // redraw reads this back to learn which reason the chip stands for, so the code need not
        // be kept in a second list beside _chips.
        chip->setProperty("reasonCode", code);
        // A plain copy for the lambda: `code` is a structured binding, which C++17 does not let a
        // lambda capture, and the list it refers to is gone once the constructor returns.
        const QString c = code;
        connect(chip, &QPushButton::clicked, this, [this, c] { setReasonFilter(c); });
        chipRow->addWidget(chip);
        _chips.append(chip);
    }
    // Takes up the spare width so that the chips keep together at the leading edge.
    chipRow->addStretch();
    chipsScroll->setWidget(chips);
    // Room for the sideways scroll bar under the chips when they do not fit.
    chipsScroll->setFixedHeight(chips->sizeHint().height() + chipsScroll->horizontalScrollBar()->sizeHint().height() + 4);
    column->addWidget(chipsScroll);

    _body = new QStackedWidget(this);
    _model = new WasteLogModel(this);
    _delegate = new WasteLogDelegate(_model, this);
    _delegate->setThemeContext(this);
    _list = RecipesWastePieces::cardList(QStringLiteral("wasteLogsList"), _model, _delegate, _body);
    _body->addWidget(_list);
    _empty = emptyState(_body);
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    connect(_declare, &QPushButton::clicked, this, &RecipesWasteWasteTab::openDeclareWasteDialog);
    connect(&_panel, &BomRecipeAndWastePanel::dataReloaded, this, &RecipesWasteWasteTab::redraw);
    // Fills the tab from the data the panel already holds; later refreshes come from dataReloaded.
    redraw();
}

// Expects "all" or a code from reasons(). For another value no chip would be highlighted, as
// redraw compares the codes exactly.
void RecipesWasteWasteTab::setReasonFilter(const QString& reason)
{
    _reason = reason;
    redraw();
}

// The model is filled first because the pills and the page choice read from it. Count and cost
// thus cover the filtered losses: with 10 logs of which 3 match the reason, the first pill shows
// 3.
void RecipesWasteWasteTab::redraw()
{
    const RecipesWasteData& data = _panel.data();
    _model->setLogs(WasteLogModel::filtered(data.wasteLogs, _reason), data.productsById);
    _pills.at(0)->setValue(QString::number(_model->rowCount()), AppTheme::accentOrangeOf(this));
    _pills.at(1)->setValue(AppTheme::formatCurrency(_model->totalCost()), AppTheme::accentRedOf(this));
    // A loss is declared against a product, so the button is disabled while there are none.
    _declare->setEnabled(!data.products.isEmpty());
    for (QPushButton* chip : _chips) {
        const QString code = chip->property("reasonCode").toString();
        // "all" has no reason colour of its own and takes the blue accent.
        const QColor colour = code == QLatin1String("all") ? AppTheme::accentBlueOf(this) : RecipesWaste::reasonColour(this, code);
        RecipesWastePieces::styleFilterChip(chip, colour, code == _reason);
    }
    // The empty page also appears when logs exist but none has the chosen reason.
    _body->setCurrentWidget(_model->rowCount() > 0 ? static_cast<QWidget*>(_list) : _empty);
}

bool RecipesWasteWasteTab::isEmptyShown() const
{
    return _body->currentWidget() == _empty;
}

// Index 0 is the number of losses shown, 1 their total cost; there are no other pills.
QString RecipesWasteWasteTab::pillValue(int index) const
{
    return _pills.at(index)->valueText();
}

void RecipesWasteWasteTab::openDeclareWasteDialog()
{
    // Guards against the tab being destroyed while the dialog is open, since _panel may not be
    // reached through it afterwards. An empty answer or false leaves the data alone.
    QPointer<RecipesWasteWasteTab> self(this);
    const std::optional<bool> answer = DeclareWasteDialog::show(_panel.database(), _panel.data().products, _panel.dialogParent());
    if (self && answer.value_or(false))
        _panel.afterWrite();
}
