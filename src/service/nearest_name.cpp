/*
 * Measures a misspelt name against each candidate with a table of edit distances, both sides
 * case-folded, and gives back the closest one as the caller spelt it, or an empty string when even
 * that is too far off.
 */
#include "nearest_name.h"

#include <algorithm>
#include <vector>

namespace {

// Letters inserted, left out, changed, or two neighbours swapped, between a and b.
int editDistance(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // d[i][j] is the distance between the first i letters of a and the first j of b; row and
    // column 0 stand for the empty beginning, hence the one extra.
    std::vector<std::vector<int>> d(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[std::size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][std::size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const auto at = [&](qsizetype x, qsizetype y) -> int& {
                return d[std::size_t(x)][std::size_t(y)];
            };
            const int change = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            // A swap counts as one slip, not two changes: "prot" is 1 from "port", which a
            // four-letter name still allows. The guards on i and j keep i - 2 and j - 2 from going
            // negative.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return d[std::size_t(n)][std::size_t(m)];
}

} // namespace

QString nearestName(const QString& name, const QStringList& candidates)
{
    const QString folded = name.toCaseFolded();
    QString best;
    int bestDistance = 0;
    for (const QString& candidate : candidates) {
        const int distance = editDistance(folded, candidate.toCaseFolded());
        // Strictly less, so on a tie the earlier candidate stays.
        if (best.isEmpty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // Two slips in a name of six letters or more, one in a shorter name.
    const int allowed = name.size() >= 6 ? 2 : 1;
    return !best.isEmpty() && bestDistance <= allowed ? best : QString();
}
