#pragma once

namespace orvane {

// The widths of the desktop list's columns, shared by the captions row and
// every row. On a wide row the time, tags, knowledge and actions columns
// keep their full widths and the title takes the rest; when that rest would
// fall under kMinTitle the four columns give way in proportion, so a title
// stays readable on a narrow desktop window instead of shrinking to nothing.
struct DesktopListColumns {
    static constexpr double kPadding = 10; // on both sides of a row
    static constexpr double kCircle = 18;
    static constexpr double kCircleGap = 12;
    static constexpr double kTimeGap = 10;  // before the time column, rows only
    static constexpr double kLinksGap = 14; // before tags and before knowledge
    static constexpr double kFullTime = 165;
    static constexpr double kFullTags = 220;
    static constexpr double kFullKnowledge = 220;
    static constexpr double kFullActions = 112;
    static constexpr double kMinTitle = 200;
    // Never more than this share of the room goes to a shrunk title.
    static constexpr double kMaxTitleShare = 0.4;
    static constexpr double kMinActions = 60; // its two buttons
    // The widest time text, "23:45 → 00:45", whole; tags and knowledge give
    // way first, their previews being cut anyway.
    static constexpr double kMinTime = 96;

    double title = 0;
    double time = kFullTime;
    double tags = kFullTags;
    double knowledge = kFullKnowledge;
    double actions = kFullActions;

    // For a row of that whole width, padding included.
    static DesktopListColumns forWidth(double rowWidth);

    friend bool operator==(const DesktopListColumns&, const DesktopListColumns&) = default;
};

} // namespace orvane
