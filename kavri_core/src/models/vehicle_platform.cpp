/*
 * Turns make, model and engine into one platform key by running their lower-cased text through an
 * ordered table of keyword patterns. The first row that matches decides, and rows overlap, so
 * their order is part of the result. The table is built once, on the first call, and only read
 * after that.
 */
#include "vehicle_platform.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace {

struct PlatformRule {
    QString key;
    QRegularExpression pattern;
};

// Alternatives are whole words where only ASCII letters, digits and "_" are word characters, so
// an accented letter ends a word ("citro" matches in "citroën" but not in "citroen"). A space
// inside an alternative is written here as it must match: \s+ or, where optional, \s*.
PlatformRule rule(const char* key, const QStringList& alternatives)
{
    // The group makes both lookarounds apply to each alternative; without it they would guard just
    // the first and the last. Alternatives are pattern fragments, so a literal dot must be
    // escaped: "1\.9\s*d" finds "1.9d" and "1.9 d" but not "1.9 dci", where a letter follows the
    // d.
    const QString pattern = QStringLiteral("(?<![A-Za-z0-9_])(?:") + alternatives.join(u'|') + QStringLiteral(")(?![A-Za-z0-9_])");
    return { QString::fromLatin1(key), QRegularExpression(pattern) };
}

const QList<PlatformRule>& rules()
{
    // "Peugeot Partner I" fits the first two rows and gets PSA_PARTNER1_DW8 by position. "Peugeot
    // Partner II" fails "partner\s+i", because another i follows, and falls to PSA_DV6_208_308.
    static const QList<PlatformRule> table {
        rule("PSA_PARTNER1_DW8", { R"(partner\s+i)", R"(berlingo\s+i)", R"(1\.9\s*d)", "dw8", "306", R"(kangoo\s+i)" }),
        rule("PSA_DV6_208_308", { "peugeot", "citro", "opel", "208", "308", "206", "207", "307", "301", "2008", "3008", "c3", "c4",
                                    "c-elys", "berlingo", "partner", "corsa", "astra", "hdi", "bluehdi", "puretech" }),
        rule("MERCEDES_OM651", { "mercedes", R"(classe\s+[abce])", "sprinter", "vito", "glc", "gla", "cdi", "om651", "om654", "om646" }),
        rule("BMW_N47_B47", { "bmw", QStringLiteral("s\u00e9rie"), R"(serie\s+[1-5])", "x1", "x3", "x5", "n47", "b47" }),
        rule("FORD_DURATORQ", { "ford", "fiesta", "focus", "kuga", "transit", "ranger", "tdci", "ecoblue", "duratorq" }),
        rule("FIAT_MULTIJET", { "fiat", "tipo", "doblo", "ducato", "500", "panda", "punto", "fiorino", "multijet", "mjt" }),
        rule("TOYOTA_GLOBAL", { "toyota", "yaris", "corolla", "hilux", "rav4", "auris", "prado", "d-4d", "vvt-i" }),
        rule("DACIA_LOGAN1_K9K", { R"(logan\s+i)", R"(sandero\s+i)", R"(clio\s+iii)", R"(clio\s+ii)", "symbol" }),
        rule("RENAULT_CLASSIC_R19", { R"(super\s*5)", "r19", R"(clio\s+i)" }),
        rule("RENAULT_MEGANE_K9K", { "megane", QStringLiteral("m\u00e9gane"), "scenic", QStringLiteral("sc\u00e9nic"), "kadjar", "talisman", "qashqai" }),
        rule("VAG_MQB_TDI", { "volkswagen", "vw", "golf", "caddy", "polo", "passat", "tiguan", "touareg", "transporter", "audi", "seat",
                                "skoda", "tdi", "tsi" }),
        rule("HYUNDAI_KIA_CRDI_MPI", { "hyundai", "kia", "i10", "i20", "i30", "accent", "picanto", "rio", "ceed", "tucson", "sportage",
                                         "santa", "sorento", "crdi", "mpi" }),
    };
    return table;
}

} // namespace

namespace VehiclePlatform {

QString detect(const QString& make, const QString& model, const QString& engine)
{
    // The patterns are lower case and set no case-insensitive option, so the text has to be
    // lowered. The spaces keep the end of one field from fusing with the start of the next.
    const QString text = (make + u' ' + model + u' ' + engine).toLower();
    for (const PlatformRule& entry : rules()) {
        if (entry.pattern.match(text).hasMatch())
            return entry.key;
    }
    return QStringLiteral("DACIA_M0_K9K");
}

} // namespace VehiclePlatform
