/*
 * Checks the icon table, the conversions between stored text, names and icon data, and the chooser
 * sheet that offers part of the table. iconFromName reads a name or a number written as text,
 * iconToName leads back to the name, and the ligature is the word the icon font draws as a single
 * glyph. The table, the name list and the chooser's rows are addressed by index, so their order is
 * checked along with their content. The ligature test shapes real text and needs the icon font to
 * be installed.
 */
#include "core/widgets/app_icons.h"
#include "core/widgets/icon_menu_sheet.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <set>

namespace orvane {
namespace {

TEST(UiIcons, TableHas83DistinctNamesAndCodePoints)
{
    const auto& names = AppIcons::names();
    // An assert, not an expectation: the loops below index up to 82 and would read past the end of
    // a shorter list.
    ASSERT_EQ(names.size(), 83u);
    // A set drops duplicates, so a repeated name or code point shows as a size below 83.
    std::set<QString> distinctNames(names.begin(), names.end());
    std::set<int> codePoints;
    for (int i = 0; i < 83; ++i) {
        codePoints.insert(AppIcons::tableIcon(i).codePoint);
    }
    EXPECT_EQ(distinctNames.size(), 83u);
    EXPECT_EQ(codePoints.size(), 83u);
    EXPECT_EQ(names.front(), "check_circle");
    EXPECT_EQ(names.back(), "nature");
    // Pins the order of the table as well as the value. The code point lies above 0xFFFF, so it
    // does not fit in a single QChar.
    EXPECT_EQ(AppIcons::tableIcon(15).codePoint, 0xF04F6); // edit_note
    EXPECT_EQ(AppIcons::tableIcon(0).fontFamily, "MaterialIcons");
    EXPECT_TRUE(AppIcons::tableIcon(0).fontPackage.isEmpty());
    // Only assignment and trending_up mirror in right-to-left text.
    std::set<QString> mirrored;
    for (int i = 0; i < 83; ++i) {
        if (AppIcons::tableIcon(i).matchTextDirection) {
            // The name list and the table share their index, which is how an entry is matched to
            // its name here.
            mirrored.insert(names[static_cast<std::size_t>(i)]);
        }
    }
    EXPECT_EQ(mirrored, (std::set<QString> { "assignment", "trending_up" }));
}

TEST(UiIcons, PickerOffers70TableIconsAndLeaves13Out)
{
    const QStringList& picker = AppIcons::pickerIconNames();
    ASSERT_EQ(picker.size(), 70);
    // The chooser has its own order: it starts with favorite, while the table starts with
    // check_circle.
    EXPECT_EQ(picker.first(), "favorite");
    EXPECT_EQ(picker.last(), "developer_mode");
    std::set<QString> offered(picker.begin(), picker.end());
    EXPECT_EQ(offered.size(), 70u);
    // What the table has and the chooser lacks: 83 - 70 = 13 names. They remain readable for
    // stored items, as the cases below show for check_circle and diversity_3.
    std::set<QString> left;
    for (const QString& name : AppIcons::names()) {
        if (!offered.count(name)) {
            left.insert(name);
        }
    }
    const std::set<QString> expected { "check_circle", "self_improvement", "favorite_border", "brush",
        "sports_baseball", "sports_martial_arts", "luggage", "terrain", "currency_exchange", "checkroom", "person",
        "groups", "diversity_3" };
    EXPECT_EQ(left, expected);
}

TEST(UiIcons, IconFromNameReadsNamesAndStoredNumbers)
{
    struct Case {
        std::optional<QString> text;
        std::optional<QString> expectedName;
    };
    // Names must match in case, so "Star" fails. Numbers may have outer blanks, a plus sign and
    // hex digits in either case: 0xE159 is 14*4096 + 1*256 + 5*16 + 9 = 57689. A blank inside, an
    // exponent, a bare prefix or a value too large is no number, and a number that is not in the
    // table gives no icon.
    const Case cases[] = {
        { QStringLiteral("star"), QStringLiteral("star") },
        { QStringLiteral("57689"), QStringLiteral("check_circle") }, // decimal E159
        { QStringLiteral("  57689\t"), QStringLiteral("check_circle") },
        { QStringLiteral("+57689"), QStringLiteral("check_circle") },
        { QStringLiteral("0xE159"), QStringLiteral("check_circle") },
        { QStringLiteral("0Xe159"), QStringLiteral("check_circle") },
        { QStringLiteral("0xF085C"), QStringLiteral("diversity_3") },
        { QStringLiteral("-57689"), std::nullopt },
        { QStringLiteral("12345"), std::nullopt },
        { QStringLiteral("Star"), std::nullopt },
        { QStringLiteral(""), std::nullopt },
        { QStringLiteral("   "), std::nullopt },
        { QStringLiteral("0x"), std::nullopt },
        { QStringLiteral("57 689"), std::nullopt },
        { QStringLiteral("5e3"), std::nullopt },
        { QStringLiteral("99999999999999999999999"), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        const auto icon = AppIcons::iconFromName(c.text);
        // Going back to a name makes the stored number forms comparable with the plain names, and
        // no icon comes back as no name.
        EXPECT_EQ(AppIcons::iconToName(icon), c.expectedName);
    }
}

TEST(UiIcons, NumberReaderAcceptsSignDecimalAndHex)
{
    // The sign stands before the prefix: -(1*16 + 15) = -31. Negative numbers are thus read well;
    // "-57689" above fails only because no table icon has such a code point.
    EXPECT_EQ(AppIconsParseAccess::parse(" -0x1F "), -31);
    // Leading zeros do not mean octal, which would give 8.
    EXPECT_EQ(AppIconsParseAccess::parse("0010"), 10);
    EXPECT_EQ(AppIconsParseAccess::parse("+"), std::nullopt);
    EXPECT_EQ(AppIconsParseAccess::parse("0xG1"), std::nullopt);
    EXPECT_EQ(AppIconsParseAccess::parse("١٢"), std::nullopt); // non-ASCII digits
}

TEST(UiIcons, IconToNameOnlyKnowsTableIcons)
{
    EXPECT_EQ(AppIcons::iconToName(AppIcons::iconFromName(QStringLiteral("check_circle"))), "check_circle");
    EXPECT_EQ(AppIcons::iconToName(std::nullopt), std::nullopt);
    // Each copy of star differs in one field only, so code point, family and package must all
    // match for an icon to be recognised.
    IconData other = *AppIcons::iconFromName(QStringLiteral("star"));
    other.codePoint = 0xE000;
    EXPECT_EQ(AppIcons::iconToName(other), std::nullopt);
    IconData otherFont = *AppIcons::iconFromName(QStringLiteral("star"));
    otherFont.fontFamily = QStringLiteral("MaterialSymbols");
    EXPECT_EQ(AppIcons::iconToName(otherFont), std::nullopt);
    IconData otherPackage = *AppIcons::iconFromName(QStringLiteral("star"));
    otherPackage.fontPackage = QStringLiteral("icons");
    EXPECT_EQ(AppIcons::iconToName(otherPackage), std::nullopt);
    // Every table entry turns back into its own name.
    for (int i = 0; i < 83; ++i) {
        EXPECT_EQ(AppIcons::iconToName(AppIcons::tableIcon(i)), AppIcons::names()[static_cast<std::size_t>(i)]);
    }
    AppIcons icons;
    EXPECT_EQ(icons.canonicalName(QStringLiteral("57689")), "check_circle");
    // A ligature can differ from the icon's name, so views need the glyph text and not the name.
    // An unknown name gives empty text.
    EXPECT_EQ(icons.glyph(QStringLiteral("diversity_3")), "groups");
    EXPECT_EQ(icons.glyph(QStringLiteral("nope")), "");
}

// Each ligature must shape to one glyph of the installed font, or the views
// would print the name as text.
TEST(UiIcons, EveryLigatureIsAGlyphOfTheIconFont)
{
    // Without the family Qt would quietly pick another font, and the counts below would say
    // nothing about the icons.
    ASSERT_TRUE(QFontDatabase::families().contains(AppIcons::kGlyphFontFamily));
    QFont font(AppIcons::kGlyphFontFamily);
    font.setPixelSize(24);
    QStringList ligatures;
    for (const QString& name : AppIcons::names()) {
        ligatures << AppIcons::ligatureFor(name);
    }
    ligatures << "error" << "info" << "undo" << "check" << "alarm";
    for (const QString& ligature : ligatures) {
        QTextLayout layout(ligature, font);
        // The text is shaped only once a line has been laid out, so glyphRuns has nothing to give
        // before these calls.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // A word the font has no ligature for gives a glyph per letter: "undo" would count 4.
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            glyphs += static_cast<int>(run.glyphIndexes().size());
        }
        EXPECT_EQ(glyphs, 1) << ligature.toStdString();
    }
}

TEST(UiIconSheet, MarksTheChosenCellAndReportsEveryTap)
{
    IconMenuSheet sheet;
    ASSERT_EQ(sheet.rowCount(), 70);
    // Collects every marked row, so a second mark left behind by an earlier choice would be
    // noticed.
    auto selectedRows = [&sheet] {
        QList<int> rows;
        for (int r = 0; r < sheet.rowCount(); ++r) {
            if (sheet.data(sheet.index(r), IconMenuSheet::SelectedRole).toBool()) {
                rows << r;
            }
        }
        return rows;
    };
    EXPECT_TRUE(selectedRows().isEmpty());
    // person is a table icon the chooser does not offer: nothing is marked.
    sheet.setSelectedIcon(AppIcons::iconFromName(QStringLiteral("person")));
    EXPECT_EQ(sheet.selectedName(), "person");
    EXPECT_TRUE(selectedRows().isEmpty());
    sheet.setSelectedName(QStringLiteral("57689")); // stored number form
    EXPECT_EQ(sheet.selectedName(), "check_circle");
    sheet.setSelectedName(QStringLiteral("work"));
    EXPECT_EQ(selectedRows(), QList<int> { 2 });

    QStringList chosen;
    QObject::connect(&sheet, &IconMenuSheet::chosen, [&chosen](const QString& n) { chosen << n; });
    // Row 2 is already the chosen one, yet the tap is reported again.
    EXPECT_EQ(sheet.choose(2), "work");
    EXPECT_EQ(sheet.choose(0), "favorite");
    // One past the last row, 69: the answer is empty, no signal is sent and the choice stays at
    // row 0.
    EXPECT_EQ(sheet.choose(70), "");
    EXPECT_EQ(chosen, (QStringList { "work", "favorite" }));
    EXPECT_EQ(selectedRows(), QList<int> { 0 });
    EXPECT_EQ(sheet.data(sheet.index(0), IconMenuSheet::GlyphRole).toString(), "favorite");
}

TEST(UiIconSheet, CellColoursAreSeenOnEveryTheme)
{
    const QColor primary(0x5E, 0x5C, 0xE6);
    // The mended colour: the light theme's text colour on light surfaces.
    EXPECT_EQ(IconMenuSheet::cellIconColor(false, false, primary), AppColors::light().textPrimary());
    // White with alpha 0xB3, which is 179 of 255 or about 0.7.
    EXPECT_EQ(IconMenuSheet::cellIconColor(false, true, primary).rgba(), 0xB3FFFFFFu);
    EXPECT_EQ(IconMenuSheet::cellIconColor(true, false, primary), primary);

    EXPECT_EQ(IconMenuSheet::cellBackground(false, false, AppColors::light(), primary), AppColors::light().surfaceVariant());
    EXPECT_EQ(IconMenuSheet::cellBackground(false, true, AppColors::amoledBlack(), primary), QColor(Qt::black));
    // 0.15 * 255 = 38.25, stored as 38.
    EXPECT_EQ(IconMenuSheet::cellBackground(true, true, AppColors::dark(), primary).alpha(), 38); // 0.15
    EXPECT_EQ(IconMenuSheet::cellBorder(false, true, AppColors::dark(), primary), AppColors::dark().surfaceElevated());
    EXPECT_EQ(IconMenuSheet::cellBorder(false, false, AppColors::light(), primary), AppColors::light().border());
    EXPECT_EQ(IconMenuSheet::cellBorderWidth(true), 2);
    EXPECT_EQ(IconMenuSheet::handleColor(true, AppColors::dark()), AppColors::dark().surfaceElevated());
}

} // namespace
} // namespace orvane
