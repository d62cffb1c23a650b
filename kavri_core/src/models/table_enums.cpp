/*
 * Translates six table enums to and from text. Each enum has one table with its written names, a
 * fallback and further accepted spellings, and both directions go through that table, so an edit
 * there affects reading and writing together. The tables are built on first use and matched
 * without regard to case.
 */
#include "table_enums.h"

#include "utils/enum_names.h"

namespace {

// Matching is nested in EnumNames, so each enum has its own Matching type and one plain constant
// could not serve all tables; the template supplies the right one.
template <typename E>
constexpr auto kAnyCase = EnumNames<E>::Matching::caseInsensitive;

const EnumNames<TableStatus>& statusNames()
{
    // The first list gives the form that is written, the last only forms that are read:
    // "encuisine" reads as kitchenSent and is written back as "kitchenSent". Text that matches
    // nothing becomes free.
    static const EnumNames<TableStatus> names(
        {{TableStatus::free, "free"}, {TableStatus::occupied, "occupied"}, {TableStatus::kitchenSent, "kitchenSent"},
         {TableStatus::billRequested, "billRequested"}, {TableStatus::paidCleaning, "paidCleaning"}},
        TableStatus::free,
        {{"occupee", TableStatus::occupied}, {"kitchen_sent", TableStatus::kitchenSent},
         {"encuisine", TableStatus::kitchenSent}, {"bill_requested", TableStatus::billRequested},
         {"addition", TableStatus::billRequested}, {"cleaning", TableStatus::paidCleaning}},
        kAnyCase<TableStatus>);
    return names;
}

const EnumNames<TableKind>& kindNames()
{
    // Several words lead to one kind: "pool" and "billard" give billiardPool, "ps5" and "vip" give
    // consoleVip. Snooker has no further spelling, and unknown text becomes an ordinary dining
    // table.
    static const EnumNames<TableKind> names(
        {{TableKind::dining, "dining"}, {TableKind::billiardPool, "billiardPool"}, {TableKind::snooker, "snooker"},
         {TableKind::consoleVip, "consoleVip"}},
        TableKind::dining,
        {{"billiard_pool", TableKind::billiardPool}, {"billiard", TableKind::billiardPool},
         {"billard", TableKind::billiardPool}, {"pool", TableKind::billiardPool},
         {"console_vip", TableKind::consoleVip}, {"ps5", TableKind::consoleVip}, {"vip", TableKind::consoleVip},
         {"console", TableKind::consoleVip}},
        kAnyCase<TableKind>);
    return names;
}

const EnumNames<TableShape>& shapeNames()
{
    // Square is the fallback and has no other spelling; the French words cover the other three
    // shapes.
    static const EnumNames<TableShape> names(
        {{TableShape::round, "round"}, {TableShape::square, "square"}, {TableShape::rectangle, "rectangle"},
         {TableShape::booth, "booth"}},
        TableShape::square,
        {{"ronde", TableShape::round}, {"rectangulaire", TableShape::rectangle}, {"banquette", TableShape::booth}},
        kAnyCase<TableShape>);
    return names;
}

const EnumNames<BilliardBillingMode>& billingNames()
{
    // "partie" and "game" mean billing per game, "forfait" and "package" mean prepaid; unknown
    // text is billed by the hour.
    static const EnumNames<BilliardBillingMode> names(
        {{BilliardBillingMode::hourly, "hourly"}, {BilliardBillingMode::perGame, "perGame"},
         {BilliardBillingMode::prepaid, "prepaid"}},
        BilliardBillingMode::hourly,
        {{"per_game", BilliardBillingMode::perGame}, {"partie", BilliardBillingMode::perGame},
         {"game", BilliardBillingMode::perGame}, {"forfait", BilliardBillingMode::prepaid},
         {"package", BilliardBillingMode::prepaid}},
        kAnyCase<BilliardBillingMode>);
    return names;
}

const EnumNames<BilliardRelayType>& relayNames()
{
    // Plain "http" selects customHttp, not the Shelly driver, which needs "shelly" in its name.
    // Unknown text gives none, so a mistyped driver name selects no relay.
    static const EnumNames<BilliardRelayType> names(
        {{BilliardRelayType::none, "none"}, {BilliardRelayType::shellyHttp, "shellyHttp"},
         {BilliardRelayType::modbusTcp, "modbusTcp"}, {BilliardRelayType::customHttp, "customHttp"}},
        BilliardRelayType::none,
        {{"shelly", BilliardRelayType::shellyHttp}, {"shelly_http", BilliardRelayType::shellyHttp},
         {"modbus", BilliardRelayType::modbusTcp}, {"modbus_tcp", BilliardRelayType::modbusTcp},
         {"custom_http", BilliardRelayType::customHttp}, {"http", BilliardRelayType::customHttp}},
        kAnyCase<BilliardRelayType>);
    return names;
}

const EnumNames<BilliardRelayTriggerMode>& triggerNames()
{
    // Only the pulse mode needs further spellings, because everything unrecognised already becomes
    // lampOnOff.
    static const EnumNames<BilliardRelayTriggerMode> names(
        {{BilliardRelayTriggerMode::lampOnOff, "lampOnOff"}, {BilliardRelayTriggerMode::coinPulse, "coinPulse"}},
        BilliardRelayTriggerMode::lampOnOff,
        {{"coin_pulse", BilliardRelayTriggerMode::coinPulse}, {"pulse", BilliardRelayTriggerMode::coinPulse}},
        kAnyCase<BilliardRelayTriggerMode>);
    return names;
}

} // namespace

// The argument's type picks the overload, and with it the table; a new enum needs a table and an
// overload of its own.
QString enumName(TableStatus value) { return statusNames().name(value); }
QString enumName(TableKind value) { return kindNames().name(value); }
QString enumName(TableShape value) { return shapeNames().name(value); }
QString enumName(BilliardBillingMode value) { return billingNames().name(value); }
QString enumName(BilliardRelayType value) { return relayNames().name(value); }
QString enumName(BilliardRelayTriggerMode value) { return triggerNames().name(value); }

// The text goes in as it stands, so "occupied" with a blank before it is not recognised and gives
// free. The shape reader works the same way, while the other four trim first.
TableStatus tableStatusFromString(const QString& text) { return statusNames().read(text); }
TableKind tableKindFromString(const QString& text) { return kindNames().read(text.trimmed()); }
TableShape tableShapeFromString(const QString& text) { return shapeNames().read(text); }

BilliardBillingMode billiardBillingModeFromString(const QString& text)
{
    return billingNames().read(text.trimmed());
}

BilliardRelayType billiardRelayTypeFromString(const QString& text)
{
    return relayNames().read(text.trimmed());
}

BilliardRelayTriggerMode billiardRelayTriggerModeFromString(const QString& text)
{
    return triggerNames().read(text.trimmed());
}
