// The stand-in against Windows GDI as Wine draws it: every conformance case of the Wine dump
// (BK_WINE_CONFORMANCE_DUMP, or the committed copy) must come out the same on the stand-in.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixel_report/pixel_report.h"
#include "platform/testing.h"
#include "tests/platform/conformance_cases.h"

namespace {

constexpr COLORREF kSentinelColour = 0x007C6B5A;  // the cases' sentinel DIB word 0x005A6B7C
constexpr size_t kCasesShownInFull = 5;
constexpr size_t kCasesNamed = 20;

const char* referencePath() {
    const char* fromRun = getenv("BK_WINE_CONFORMANCE_DUMP");
    return fromRun && *fromRun ? fromRun : BK_COMMITTED_WINE_DUMP;
}

// A case's text read back: the values printed before the picture, and the picture's painted
// rectangle with its rows; every pixel outside the rectangle is the sentinel.
struct Drawn {
    std::string values;
    int left = 0, top = 0, width = 0, height = 0;
    bkpixels::Legend legend;
    std::vector<std::string> rows;

    COLORREF at(int x, int y) const {
        if (x < left || x >= left + width || y < top || y >= top + height) return kSentinelColour;
        const char c = rows[static_cast<size_t>(y - top)][static_cast<size_t>(x - left)];
        const auto found = legend.find(c);
        return found == legend.end() ? kSentinelColour : found->second;
    }
};

// False for a case that printed values only: "x,y,WxH<TAB>a=00RRGGBB,...<TAB>row/row" or
// "empty", after values and a space or alone.
bool readPicture(const std::string& text, Drawn* drawn) {
    const size_t tab = text.find('\t');
    const std::string head = text.substr(0, tab);
    const size_t space = head.rfind(' ');
    drawn->values = space == std::string::npos ? "" : head.substr(0, space + 1);
    const std::string geometry = head.substr(drawn->values.size());
    if (tab == std::string::npos) return geometry == "empty";
    const size_t secondTab = text.find('\t', tab + 1);
    if (secondTab == std::string::npos ||
        sscanf(geometry.c_str(), "%d,%d,%dx%d", &drawn->left, &drawn->top, &drawn->width, &drawn->height) != 4)
        return false;
    const std::string colours = text.substr(tab + 1, secondTab - tab - 1);
    for (size_t at = 0; at + 10 <= colours.size(); at += 11) {  // "a=00RRGGBB" and a comma
        const uint32_t word = static_cast<uint32_t>(strtoul(colours.substr(at + 2, 8).c_str(), nullptr, 16));
        drawn->legend[colours[at]] =
            (word & 0xFF000000u) | ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
    }
    std::string row;
    for (char c : text.substr(secondTab + 1) + "/") {
        if (c != '/') {
            row += c;
            continue;
        }
        if (static_cast<int>(row.size()) != drawn->width) return false;
        drawn->rows.push_back(row);
        row.clear();
    }
    return static_cast<int>(drawn->rows.size()) == drawn->height;
}

::testing::AssertionResult textsDiffer(const std::string& name, const std::string& actual, const std::string& wine) {
    return ::testing::AssertionFailure() << name << ":\n  Wine:     " << wine << "\n  stand-in: " << actual;
}

// Pictures are compared pixel by pixel over both painted rectangles, in the rows as they lie in
// memory; values and anything that is not a picture as text. Equal colours from differing texts
// (DIB words that differ in their top byte) are told as text.
::testing::AssertionResult sameAsWine(const std::string& name, const std::string& actual, const std::string& wine) {
    if (actual == wine) return ::testing::AssertionSuccess();
    Drawn ours, theirs;
    if (!readPicture(actual, &ours) || !readPicture(wine, &theirs) || ours.values != theirs.values)
        return textsDiffer(name, actual, wine);
    const int left = std::min(ours.width ? ours.left : theirs.left, theirs.width ? theirs.left : ours.left);
    const int top = std::min(ours.height ? ours.top : theirs.top, theirs.height ? theirs.top : ours.top);
    const int right = std::max(ours.left + ours.width, theirs.left + theirs.width);
    const int bottom = std::max(ours.top + ours.height, theirs.top + theirs.height);
    const ::testing::AssertionResult pixels = bkpixels::comparePixels(
        name + " (Wine expected, the stand-in actual)", kSentinelColour, {left, top, right - left, bottom - top},
        [&](int x, int y) { return theirs.at(x, y); }, [&](int x, int y) { return ours.at(x, y); }, theirs.legend);
    return pixels ? textsDiffer(name, actual, wine) : pixels;
}

TEST(Conformance, StandInDrawsEveryCaseAsWine) {
    std::vector<bkconf::CaseResult> reference;
    ASSERT_TRUE(bkconf::readDump(referencePath(), &reference)) << "no Wine dump at " << referencePath();
    ASSERT_FALSE(reference.empty());

    bkp_strictnessMark();
    const std::vector<bkconf::CaseResult> ours = bkconf::runConformanceCases();
    std::map<std::string, std::string> byName;
    for (const bkconf::CaseResult& r : ours) byName[r.name] = r.text;

    // The first few differing cases in full, a few more by name: one fault often moves hundreds.
    std::vector<std::string> differing;
    for (const bkconf::CaseResult& expected : reference) {
        const auto found = byName.find(expected.name);
        const std::string actual = found == byName.end() ? "(case missing)" : found->second;
        const ::testing::AssertionResult same = sameAsWine(expected.name, actual, expected.text);
        if (same) continue;
        if (differing.size() < kCasesShownInFull) ADD_FAILURE() << same.message();
        differing.push_back(expected.name);
    }
    std::string named;
    for (size_t i = kCasesShownInFull; i < differing.size() && i < kCasesShownInFull + kCasesNamed; ++i)
        named += "\n  " + differing[i];
    if (differing.size() > kCasesShownInFull + kCasesNamed) named += "\n  ...";
    EXPECT_EQ(differing.size(), 0u) << differing.size() << " of " << reference.size() << " cases differ from "
                                    << referencePath() << (named.empty() ? "" : "; besides those shown:") << named;
    EXPECT_EQ(ours.size(), reference.size()) << "the stand-in ran a different set of cases than the dump holds";

    // The cases delete what they make (some delete a stock or selected object on purpose).
    const bkp_StrictnessReport report = bkp_strictnessReport();
    EXPECT_EQ(report.leakedObjects, 0) << report.description;
}

}  // namespace
