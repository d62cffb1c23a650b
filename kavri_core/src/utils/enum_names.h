#pragma once

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

// One name table per enumeration: the member names as stored and sent, plus the aliases
// that readers accept. Reading never fails; unknown text gives the table's fallback.
//
//   static const EnumNames<TableShape> kShapes({{TableShape::round, "round"}, ...},
//                                              TableShape::square, {{"rect", TableShape::rectangle}});
//   QString s = kShapes.name(shape);
//   TableShape t = kShapes.read(text);
template <typename E>
class EnumNames {
public:
    enum class Matching { exact, caseInsensitive };

    EnumNames(std::initializer_list<std::pair<E, const char*>> members, E fallback,
              std::initializer_list<std::pair<const char*, E>> aliases = {},
              Matching matching = Matching::exact)
        : _fallback(fallback)
        , _matching(matching)
    {
        for (const auto& [value, name] : members)
            _members.emplace_back(value, QString::fromUtf8(name));
        for (const auto& [name, value] : aliases)
            _aliases.emplace_back(QString::fromUtf8(name), value);
    }

    // The stored name of a member; the fallback's name for a value outside the table.
    QString name(E value) const
    {
        for (const auto& [member, text] : _members)
            if (member == value)
                return text;
        for (const auto& [member, text] : _members)
            if (member == _fallback)
                return text;
        return {};
    }

    E read(const QString& text) const { return read(text, _fallback); }

    E read(const QString& text, E fallback) const
    {
        const Qt::CaseSensitivity cs = _matching == Matching::exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
        for (const auto& [member, name] : _members)
            if (name.compare(text, cs) == 0)
                return member;
        for (const auto& [alias, member] : _aliases)
            if (alias.compare(text, cs) == 0)
                return member;
        return fallback;
    }

    // Whether the text names a member or an alias (no fallback applied).
    bool knows(const QString& text) const
    {
        const Qt::CaseSensitivity cs = _matching == Matching::exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
        for (const auto& entry : _members)
            if (entry.second.compare(text, cs) == 0)
                return true;
        for (const auto& entry : _aliases)
            if (entry.first.compare(text, cs) == 0)
                return true;
        return false;
    }

    E fallback() const { return _fallback; }

    std::vector<E> values() const
    {
        std::vector<E> result;
        for (const auto& entry : _members)
            result.push_back(entry.first);
        return result;
    }

private:
    std::vector<std::pair<E, QString>> _members;
    std::vector<std::pair<QString, E>> _aliases;
    E _fallback;
    Matching _matching;
};
