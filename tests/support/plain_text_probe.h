#pragma once

#include <QFontMetricsF>
#include <QImage>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace orvane::test {

// Record texts that would change or load something if a view read them as
// markup: tags, an entity, a link, and images from a provider that counts
// its requests.
inline QStringList markupSamples()
{
    return {
        QStringLiteral("<b>x</b>"),
        QStringLiteral("<img src=\"image://probe/title\"> и <i>курсив</i>"),
        QStringLiteral("<a href=\"https://example.org\">ссылка</a> &amp; <font color=\"red\">красный</font>"),
    };
}

// An image provider under the id "probe" that only counts what it is asked:
// a view that shows record text as plain text never asks it.
class ProbeImageProvider : public QQuickImageProvider {
public:
    static inline const QString kId = QStringLiteral("probe");

    ProbeImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString&, QSize* size, const QSize&) override
    {
        ++m_requests;
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        if (size != nullptr) {
            *size = image.size();
        }
        return image;
    }

    int requests() const { return m_requests; }

private:
    int m_requests = 0;
};

// A Text item shows `literal` character for character: its text is the
// literal, and its natural (unwrapped, unelided) width is that of the
// literal's own characters in the item's font; read as rich text it would
// drop the tags and be far narrower.
inline void expectShownLiterally(QQuickItem* text, const QString& literal, const char* what)
{
    ASSERT_NE(text, nullptr) << what;
    EXPECT_EQ(text->property("text").toString(), literal) << what;
    const QFontMetricsF metrics(text->property("font").value<QFont>());
    const double expected = metrics.horizontalAdvance(literal);
    const double shown = text->property("implicitWidth").toDouble();
    EXPECT_LT(std::abs(shown - expected), 0.05 * expected + 2) << what << ": " << qPrintable(literal)
                                                                << " drawn " << shown << " px wide, its characters "
                                                                << expected;
}

} // namespace orvane::test
