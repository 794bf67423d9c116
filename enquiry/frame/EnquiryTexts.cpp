// Access filter, find-box queries, photo path and navigation guards of the enquiry frame.

#include "enquiry/frame/EnquiryTexts.h"

#include "platform/core/Paths.h"
#include "platform/data/SqlText.h"

#include <QStringList>

namespace enquiry {

namespace {

// Holds the stateless text rules of the enquiry windows. accessFilter asks restrictionFilter which
// items a user may see, adds the matrix condition through joined, and for a linked user also
// prepares the text of one code list. The find-box, photo and navigation functions each stand
// alone and work on their arguments only.
QString joined(const QString &restriction)
{
    return u'(' + restriction + QStringLiteral(") and ") + QLatin1String(MatrixCondition);
}

}  // namespace

QString restrictionFilter(const session::UserRestriction &restriction)
{
    if (restriction.supplierLogin()) {
        // A supplier without items sees none, rather than a text that does not parse.
        const QString items = restriction.SupplierItemCondition;
        const bool none = items.isEmpty() || items == QLatin1String("()");
        // No code can equal '' and differ from it, so this text parses and matches no row.
        return none ? QStringLiteral("M_PluCode = '' and M_PluCode <> ''") : items;
    }
    // The supplier test comes first, so a login with both restrictions gets the supplier's items.
    return restriction.linkRestricted() ? restriction.RestrictionCondition : QString();
}

AccessFilter accessFilter(const session::UserRestriction &restriction)
{
    AccessFilter f;
    const QString restricted = restrictionFilter(restriction);
    // For "A or B" the result is "(A or B) and M_CS_Row >= 0 and ..."; without the parentheses the
    // matrix test would bind to B alone.
    f.itemFilter = restricted.isEmpty() ? QLatin1String(MatrixCondition) : joined(restricted);
    if (restriction.linkRestricted()) {
        // Level 0 becomes 1 (brand) and level 3 becomes 4 (department), which keeps 0 free for "no
        // restriction".
        f.codeTableLevel = restriction.level + 1;
        f.codeTableSql = restriction.RestrictionMasterSql + QStringLiteral(" Order By M_Code");
    }
    return f;
}

bool findTextSearched(const QString &typed) { return !typed.trimmed().isEmpty(); }

QString barcodeFindSql(const QString &typed)
{
    return QStringLiteral("Select M_PluLinkId From Mas_Stock_Barcode Where M_Barcode=") + data::quotedStr(typed);
}

QString itemFindSql(const QString &typed)
{
    const QString q = data::quotedStr(typed);
    return QStringLiteral("Select M_PluLinkId From Mas_Stock Where M_PluCode=") + q + QStringLiteral(" Or M_Barcode=") +
           q + QStringLiteral(" Or M_ALU=") + q;
}

QString photoFilePath(const QString &photoFolder, const QString &photoName)
{
    QString name = photoName.trimmed();
    name.replace(u'\\', u'/');
    const QString folder = photoFolder.trimmed();
    if (name.isEmpty() || folder.isEmpty() || name.startsWith(u'/') || name.contains(u':'))
        return {};
    // Empty parts are dropped, so "a\\b.jpg" gives a/b.jpg; a name of ".." inside any folder step
    // is refused.
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return {};
    return platform::joinPath(platform::toLocalPath(folder), parts.join(u'/'));
}

bool navigationMoves(NavMove move, bool bof, bool eof)
{
    switch (move) {
    case NavMove::First:
    case NavMove::Prior:
        return !bof;
    case NavMove::Next:
    case NavMove::Last:
        return !eof;
    }
    return false;
}

}  // namespace enquiry
