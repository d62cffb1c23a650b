/*
 * Joins the entry groups into one list and finds the help for a row label in it. resolve() turns
 * the label into a heading and a lower-case key, then tries the exact index, the aliases and a
 * scan in list order before it falls back to the subtitle or a stock sentence. The list, the index
 * and the alias table are function-local statics, built on first use and only read afterwards.
 * Building the index pulls in the list, so callers need no set-up order.
 */
#include "views/settings/settings_help_catalog.h"
#include "views/settings/settings_help_catalog_groups.h"

#include <QHash>
#include <QRegularExpression>

namespace SettingsHelpGroups {

SettingsHelpEntry entry(const char* title, const char* body, const char* tip)
{
    SettingsHelpEntry e { QString::fromUtf8(title), QString::fromUtf8(body), std::nullopt };
    // A null tip leaves the optional empty, whereas an empty string would still count as a tip.
    if (tip)
        e.tip = QString::fromUtf8(tip);
    return e;
}

} // namespace SettingsHelpGroups

namespace {

std::vector<SettingsHelpEntry> buildEntries()
{
    using namespace SettingsHelpGroups;
    std::vector<SettingsHelpEntry> list;
    for (auto* group : { &sections, &companyAndStation, &salesAndPayment, &cardTerminal, &catalogueAndVat, &scaleAndDisplay, &email, &printing, &erp,
                         &operators, &security, &restaurant }) {
        // Held in a local because both move iterators must come from the same vector; calling
        // group() twice would give two.
        std::vector<SettingsHelpEntry> part = group();
        list.insert(list.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return list;
}

// The trailing run of ":" and "*" with the white space around it.
const QRegularExpression& trailingMarks()
{
    static const QRegularExpression pattern(QStringLiteral("\\s*[:*][:*\\s]*$"));
    return pattern;
}

struct Index {
    std::vector<QString> keys; // in list order
    QHash<QString, int> byKey;
};

const Index& normalizedIndex()
{
    static const Index index = [] {
        Index built;
        const auto& list = SettingsHelpCatalog::entries();
        for (int i = 0; i < int(list.size()); ++i) {
            const QString key = SettingsHelpCatalog::_normalize(list[size_t(i)].title);
            built.keys.push_back(key);
            // If two titles share a key, insert() keeps the later position, so the exact lookup
            // gives the last such entry while the scan in resolve() meets the first.
            built.byKey.insert(key, i);
        }
        return built;
    }();
    return index;
}

SettingsHelpEntry titled(const SettingsHelpEntry& found, const QString& displayTitle)
{
    return { displayTitle.isEmpty() ? found.title : displayTitle, found.body, found.tip };
}

// Rows whose label words the setting differently from its catalogue title.
const QHash<QString, QString>& aliases()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> built;
        const auto add = [&built](const char* label, const char* title) {
            built.insert(SettingsHelpCatalog::_normalize(QString::fromUtf8(label)), SettingsHelpCatalog::_normalize(QString::fromUtf8(title)));
        };
        add("Codes-barres Balance Poids & Prix Intégré (EAN-13)", "Codes-barres Balance à Poids Intégré (EAN-13)");
        add("Préfixe EAN-13 Balance poids (défaut : 20)", "Préfixe EAN-13 Balance (défaut : 20)");
        return built;
    }();
    return table;
}

// A label shorter than a title borrows its help only when the title merely adds a
// parenthesised qualifier ("Mises à Jour Automatiques" → "… (macOS & Windows)"): a short
// label such as "Rôle" would otherwise show the help of an unrelated, longer row.
bool extendsByQualifier(const QString& candidate, const QString& key)
{
    // The key is empty when the label holds nothing but marks or white space. The scan then stops
    // at the first entry, and titled() shows that entry's own title.
    if (key.isEmpty())
        return true;
    return candidate.startsWith(key) && candidate.mid(key.size()).startsWith(QStringLiteral(" ("));
}

} // namespace

const std::vector<SettingsHelpEntry>& SettingsHelpCatalog::entries()
{
    static const std::vector<SettingsHelpEntry> list = buildEntries();
    return list;
}

QString SettingsHelpCatalog::_normalize(const QString& text)
{
    QString key = text;
    key.replace(QChar(0x2019), QLatin1Char('\''));
    key.replace(QChar(0x00AB), QLatin1Char('"'));
    key.replace(QChar(0x00BB), QLatin1Char('"'));
    key.remove(trailingMarks());
    return key.simplified().toLower();
}

QString SettingsHelpCatalog::displayTitle(const QString& label)
{
    QString title = label;
    title.remove(trailingMarks());
    return title.trimmed();
}

SettingsHelpEntry SettingsHelpCatalog::resolve(const QString& label, const std::optional<QString>& fallbackSubtitle)
{
    const QString title = displayTitle(label);
    const QString key = _normalize(label);
    const Index& index = normalizedIndex();
    const auto& list = entries();
    if (const auto exact = index.byKey.constFind(key); exact != index.byKey.constEnd())
        return titled(list[size_t(*exact)], title);
    // An alias whose target title no longer exists in the list falls through to the scan.
    if (const auto alias = aliases().constFind(key); alias != aliases().constEnd())
        if (const auto aliased = index.byKey.constFind(*alias); aliased != index.byKey.constEnd())
            return titled(list[size_t(*aliased)], title);
    for (size_t i = 0; i < index.keys.size(); ++i) {
        const QString& candidate = index.keys[i];
        // "Port SMTP" gives the key "port smtp"; the rest of "port smtp (465 ssl / 587 starttls)"
        // begins with " (", so that title matches. The first hit wins, not the longest, so list
        // order matters, and a title with an empty key would match every label that gets this far.
        if (key.startsWith(candidate) || extendsByQualifier(candidate, key))
            return titled(list[i], title);
    }
    if (fallbackSubtitle && !fallbackSubtitle->trimmed().isEmpty())
        return { title, fallbackSubtitle->trimmed(), std::nullopt };
    return { title,
             QStringLiteral("Permet de personnaliser le comportement de « ") + title + QStringLiteral(" » dans votre caisse Kavri POS."),
             std::nullopt };
}
