// Replays arbitrary bytes as a box file image: every frame is read until the
// data ends or a decoding error is raised; decoded frames are encoded again.
#include "lodex/adapters/builtin_adapters.h"
#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/binary_writer_impl.h"
#include "lodex/lodex_error.h"
#include "lodex/registry/type_registry_impl.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static lodex::TypeRegistryImpl* registry = [] {
        auto* r = new lodex::TypeRegistryImpl();
        lodex::registerBuiltinAdapters(*r);
        return r;
    }();
    lodex::BinaryReaderImpl reader(data, size, registry);
    lodex::BinaryWriterImpl writer(registry);
    try {
        while (auto frame = reader.readFrame()) {
            try {
                writer.writeFrame(*frame);
                (void)frame->toString();
            } catch (const lodex::ArgumentError&) {
                // Values beyond what this writer stores (e.g. integers above 2^53).
            } catch (const lodex::LodexError&) {
                // An unresolvable list of stored objects.
            }
        }
    } catch (const std::exception&) {
        // Decoding errors of frames with a matching checksum are expected.
    }
    return 0;
}
