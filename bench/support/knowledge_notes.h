#pragma once

#include "features/knowledge_base/domain/blocks/block_serializer.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// Knowledge notes as people write them: about 20 blocks of common words
// each (about 6,400 characters of stored content), for the benchmarks over
// a full home.
namespace orvane::bench {

inline constexpr int kBlocksPerNote = 20;

inline const QStringList& noteWords()
{
    static const QStringList list = QStringLiteral(
        "план неделя встреча книга отчёт проект задача идея список покупки звонок письмо дорога "
        "утро вечер работа дом семья здоровье спорт бег чтение музыка фильм поездка отпуск билет "
        "врач лекарство рецепт ужин обед завтрак рынок сад дача ремонт краска окно дверь кухня "
        "урок курс лекция экзамен конспект статья заметка мысль вопрос ответ решение причина "
        "итог цель шаг срок бюджет счёт оплата налог банк кредит вклад подарок праздник гости")
                                         .split(QLatin1Char(' '));
    return list;
}

// A sentence of common words; a rare one also speaks of a "квартальный
// отчёт", which the search benchmark's query looks for.
inline QString noteSentence(QRandomGenerator& random, bool rare)
{
    QStringList out;
    const int length = 8 + static_cast<int>(random.bounded(8));
    for (int i = 0; i < length; ++i) {
        out.append(noteWords().at(static_cast<qsizetype>(random.bounded(noteWords().size()))));
    }
    if (rare) {
        out.insert(length / 2, QStringLiteral("квартальный отчёт"));
    }
    out.first()[0] = out.first().at(0).toUpper();
    return out.join(QLatin1Char(' ')) + QLatin1Char('.');
}

// The stored content of note `item`: text blocks of every type, some bold
// or checked, and a divider in ten; one note in a hundred holds the rare
// phrase, or those `rareEvery` apart where that is given.
inline QString noteContent(int item, QRandomGenerator& random, int rareEvery = 100)
{
    int next = 0;
    EditorDocument doc;
    for (int b = 0; b < kBlocksPerNote; ++b) {
        const QString id = QStringLiteral("0b6f1c2e-5d0a-4c3b-%1-%2").arg(item, 4, 10, QLatin1Char('0')).arg(++next, 12, 10, QLatin1Char('0'));
        if (b % 10 == 9) {
            doc.blocks.emplace_back(DividerBlock{id});
            continue;
        }
        const bool rare = item % rareEvery == 7 && b == 12;
        QString text = noteSentence(random, rare) + QLatin1Char(' ') + noteSentence(random, false) + QLatin1Char(' ')
            + noteSentence(random, false);
        if (b % 7 == 3) {
            text = QStringLiteral("**") + text + QStringLiteral("**");
        }
        doc.blocks.emplace_back(TextBlock{id, text, static_cast<TextBlockType>(b % 8), b % 5 == 0});
    }
    return BlockSerializer::serialize(doc);
}

} // namespace orvane::bench
