/*
 * Pins down the value behaviour of three domain records and the text forms of one enum. Each
 * record test starts from a known object, hands copyWith a partial change and compares the result
 * with a plain copy edited by hand, so a field that is lost or touched by accident shows up as an
 * inequality. The settings test also fixes the default values, with its creation time read from a
 * fake clock.
 */
#include "activity_fixtures.h"

#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/settings/domain/entities/in_progress_animation_style.h"
#include "features/settings/domain/entities/settings.h"
#include "features/tags/domain/entities/tag.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::at;

TEST(DomainValues, KnowledgeItemCopyTouchesOnlyFavouriteAndUpdate)
{
    const KnowledgeItem item{
        .id = "1765000000000",
        .title = "Заметка",
        .content = "[]",
        .tags = {"old"},
        .tagIds = {"t1"},
        .categoryId = QStringLiteral("c"),
        .iconName = QStringLiteral("book"),
        .createdAt = at(2026, 1, 1),
        .updatedAt = at(2026, 1, 2),
        .sortOrder = 3,
        .isFavorite = false,
        .isFullWidth = true,
    };
    // An empty change is the identity. In particular copyWith does not stamp updatedAt by itself;
    // a caller that wants a new one has to pass it.
    EXPECT_EQ(item.copyWith({}), item);
    KnowledgeItem expected = item;
    expected.isFavorite = true;
    EXPECT_EQ(item.copyWith({.isFavorite = true}), expected);
    // `expected` keeps isFavorite = true from the step before, so this comparison covers both
    // changes together.
    expected.updatedAt = at(2026, 2, 1);
    EXPECT_EQ(item.copyWith({.isFavorite = true, .updatedAt = at(2026, 2, 1)}), expected);
}

TEST(DomainValues, TagCopyAndEquality)
{
    const Tag tag{
        .id = "t1",
        .name = "Работа",
        .color = 0xFF2196F3,
        .iconName = QStringLiteral("work"),
        .sortOrder = 1,
        .createdAt = at(2026, 1, 1),
        .updatedAt = std::nullopt,
    };
    Tag other = tag;
    // One differing field is enough to make two tags unequal, and the sort position counts as such
    // a field.
    other.sortOrder = 2;
    EXPECT_NE(tag, other);
    EXPECT_EQ(tag.copyWith({}), tag);
    // iconName and sortOrder are left out of the change, so they must come from the original:
    // "work" and 1.
    const Tag copy = tag.copyWith({.id = "t2", .name = "Дом", .color = 1, .createdAt = at(2025, 1, 1), .updatedAt = at(2026, 3, 1)});
    // Filled by position, so the values follow the declaration order of Tag's members. The outer
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(copy, (Tag{"t2", "Дом", 1, QStringLiteral("work"), 1, at(2025, 1, 1), at(2026, 3, 1)}));
}

TEST(DomainValues, SettingsDefaultsAndCopy)
{
    const test::FakeClock clock(at(2026, 12, 15, 9, 30));
    const Settings s = Settings::defaults(clock);
    EXPECT_EQ(s.id, "app_settings");
    EXPECT_EQ(s.locale, "ru");
    EXPECT_EQ(s.themeMode, "system");
    EXPECT_EQ(s.uiScale, 1.0);
    EXPECT_EQ(s.desktopNavPlacement, "bottom");
    EXPECT_FALSE(s.desktopBottomNavFullWidth);
    EXPECT_EQ(s.desktopLeftNavStyle, "fullHeightCompact");
    EXPECT_FALSE(s.desktopNavPinned);
    EXPECT_TRUE(s.showTagsButton);
    EXPECT_TRUE(s.showEditorToolbar);
    EXPECT_TRUE(s.showInProgressAnimation);
    EXPECT_EQ(s.inProgressAnimationStyle, "candyCane");
    EXPECT_EQ(s.createdAt, clock.now());
    EXPECT_FALSE(s.updatedAt.has_value());

    // Set by assignment, so the copies below start from a value that is not the default and must
    // carry it along.
    Settings dark = s;
    dark.themeMode = "dark";
    Settings expected = dark;
    expected.updatedAt = at(2026, 12, 16);
    EXPECT_EQ(dark.copyWith({.updatedAt = at(2026, 12, 16)}), expected);

    // Every value here differs from the default checked above, for example 1.25 against 1.0, so an
    // ignored field cannot pass unnoticed.
    const Settings all = dark.copyWith({
        .uiScale = 1.25,
        .desktopNavPlacement = "left",
        .desktopBottomNavFullWidth = true,
        .desktopLeftNavStyle = "floatingCompact",
        .desktopNavPinned = true,
        .showEditorToolbar = false,
        .showInProgressAnimation = false,
        .inProgressAnimationStyle = "singleArc",
    });
    EXPECT_EQ(all.uiScale, 1.25);
    EXPECT_EQ(all.desktopNavPlacement, "left");
    EXPECT_TRUE(all.desktopBottomNavFullWidth);
    EXPECT_EQ(all.desktopLeftNavStyle, "floatingCompact");
    EXPECT_TRUE(all.desktopNavPinned);
    EXPECT_FALSE(all.showEditorToolbar);
    EXPECT_FALSE(all.showInProgressAnimation);
    EXPECT_EQ(all.inProgressAnimationStyle, "singleArc");
    // Not part of the change: the theme stays as assigned and the tags button stays at its
    // default.
    EXPECT_EQ(all.themeMode, "dark");
    EXPECT_TRUE(all.showTagsButton);
}

TEST(DomainValues, InProgressAnimationStyleNames)
{
    // toString puts the type name in front, while enumName gives the bare name, which is the form
    // the parser below reads.
    EXPECT_EQ(toString(InProgressAnimationStyle::candyCane), "InProgressAnimationStyle.candyCane");
    EXPECT_EQ(toString(InProgressAnimationStyle::singleArc), "InProgressAnimationStyle.singleArc");
    EXPECT_EQ(enumName(InProgressAnimationStyle::singleArc), "singleArc");
    EXPECT_EQ(inProgressAnimationStyleFromName("candyCane"), InProgressAnimationStyle::candyCane);
    EXPECT_EQ(inProgressAnimationStyleFromName("singleArc"), InProgressAnimationStyle::singleArc);
    // Unknown and empty names fall back to singleArc, which is not the "candyCane" that the
    // default settings hold.
    EXPECT_EQ(inProgressAnimationStyleFromName("rainbow"), InProgressAnimationStyle::singleArc);
    EXPECT_EQ(inProgressAnimationStyleFromName(""), InProgressAnimationStyle::singleArc);
}

} // namespace
} // namespace orvane
