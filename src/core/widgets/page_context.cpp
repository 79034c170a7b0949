/*
 * Keeps a page context on a QML engine as a dynamic property. The property holds a plain pointer,
 * so the context must outlive its use through the engine.
 */
#include "core/widgets/page_context.h"

#include <QQmlEngine>

namespace orvane {

namespace {

// The engine property that carries its installed context.
constexpr const char* kInstalledContext = "orvaneAppContext";

} // namespace

void PageContext::install(QQmlEngine& engine, PageContext& context)
{
    engine.setProperty(kInstalledContext, QVariant::fromValue(static_cast<QObject*>(&context)));
}

PageContext* PageContext::installedOn(const QQmlEngine* engine)
{
    if (engine == nullptr) {
        return nullptr;
    }
    // Nothing installed, or an object of another type, gives null.
    return qobject_cast<PageContext*>(engine->property(kInstalledContext).value<QObject*>());
}

} // namespace orvane
