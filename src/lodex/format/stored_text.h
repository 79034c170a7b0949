#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace lodex {

// A text field of a record. Read from a box's file, a long text stays in its
// checked UTF-8 bytes until something first reads it: opening a large box
// then leaves alone what the first screens never show. Copies share one
// decoding, done once by whichever thread reads first; the file's image is
// let go when the last text still held in it has been decoded.
//
// Header-only, so that entities can hold one without linking the store:
// the store's decoder travels with the bytes.
class StoredText {
public:
    // Strict UTF-8 decoding into `out`, of bytes already checked.
    using Decoder = bool (*)(const std::uint8_t* data, std::size_t size, QString& out);

    StoredText() = default;
    StoredText(QString text) : m_text(std::move(text)) { } // NOLINT: stands in for a QString
    StoredText(const char* utf8) : m_text(QString::fromUtf8(utf8)) { } // NOLINT: as a QString takes one

    // The `size` bytes of valid UTF-8 at `bytes`, which `owner` keeps alive.
    static StoredText inPlace(std::shared_ptr<const void> owner, const std::uint8_t* bytes, std::size_t size,
                              Decoder decoder)
    {
        StoredText out;
        out.m_inPlace = std::make_shared<const InPlace>(std::move(owner), bytes, size, decoder);
        return out;
    }

    const QString& text() const
    {
        if (!m_inPlace) {
            return m_text;
        }
        const InPlace& held = *m_inPlace;
        std::call_once(held.decoding, [&held] {
            held.decoder(held.bytes, held.size, held.text);
            held.owner.reset();
            held.decoded.store(true, std::memory_order_release);
        });
        return held.text;
    }
    operator const QString&() const { return text(); } // NOLINT: reads as the QString it holds

    // Whether the text is held as UTF-16 already: false for one not read yet.
    bool isDecoded() const { return !m_inPlace || m_inPlace->decoded.load(std::memory_order_acquire); }

    friend bool operator==(const StoredText& a, const StoredText& b)
    {
        // One stored text is equal to itself without being decoded.
        return (a.m_inPlace && a.m_inPlace == b.m_inPlace) || a.text() == b.text();
    }
    friend bool operator==(const StoredText& a, const QString& b) { return a.text() == b; }

private:
    struct InPlace {
        InPlace(std::shared_ptr<const void> o, const std::uint8_t* b, std::size_t s, Decoder d)
            : owner(std::move(o)), bytes(b), size(s), decoder(d)
        {
        }
        mutable std::once_flag decoding;
        mutable std::shared_ptr<const void> owner;
        const std::uint8_t* bytes;
        std::size_t size;
        Decoder decoder;
        mutable QString text;
        mutable std::atomic<bool> decoded = false;
    };

    std::shared_ptr<const InPlace> m_inPlace;
    QString m_text;
};

} // namespace lodex
