/*
 * Checks that the offered monospaced fonts include an installed family and leave out one that is
 * not.
 */
#include "look/Fonts.h"

#include <gtest/gtest.h>

namespace {

TEST(Fonts, OnlyInstalledCandidatesAreOffered)
{
    const QStringList offered = Fonts::availableMonoFonts();
    EXPECT_TRUE(offered.contains(QStringLiteral("JetBrains Mono")));
    EXPECT_FALSE(offered.contains(QStringLiteral("SF Mono")));
}

} // namespace
