// Text without points against Qt's own normalizer: for every character of the Hebrew blocks and
// of ASCII, alone and after a letter, removing the points gives what decomposing, dropping the
// marks (maqaf and sof pasuq kept) and composing again gives, and the result is already in NFC.
#include <gtest/gtest.h>

#include <QString>

#include "core/unpointed.h"

namespace {

QString Reference(const QString& text) {
    QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    for (QChar c : decomposed) {
        const char16_t u = c.unicode();
        if (u >= 0x0591 && u <= 0x05C7 && u != 0x05BE && u != 0x05C3) continue;
        kept.append(c);
    }
    return kept.normalized(QString::NormalizationForm_C);
}

std::u16string Of(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

TEST(UnpointedNfcTest, MatchesQtOnTheHebrewBlocksAndAscii) {
    std::vector<char16_t> units;
    for (char16_t u = 0x20; u < 0x7F; ++u) units.push_back(u);
    for (char16_t u = 0x0590; u <= 0x05FF; ++u) units.push_back(u);
    for (char16_t u = 0xFB1D; u <= 0xFB4F; ++u) units.push_back(u);
    for (char16_t u : units) {
        for (const QString& text : {QString(QChar(u)), QString(QChar(0x05D1)) + QChar(u)}) {
            SCOPED_TRACE(testing::Message() << std::hex << int(u));
            const std::u16string bare = WithoutPoints(Of(text));
            EXPECT_EQ(bare, Of(Reference(text)));
            const QString asQt = QString::fromUtf16(bare.data(), qsizetype(bare.size()));
            EXPECT_EQ(asQt, asQt.normalized(QString::NormalizationForm_C));
        }
    }
}

}  // namespace
