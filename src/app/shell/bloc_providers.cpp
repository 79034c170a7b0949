/*
 * Fetches the shared blocs from the registry on first use and keeps the raw pointers for later
 * reads. A getter stores its pointer, sends the opening events and from then on returns the same
 * pointer without sending them again. The registry must therefore outlive this object and keep the
 * blocs alive.
 */
#include "app/shell/bloc_providers.h"

#include "app/di/service_locator.h"
#include "app/theme/theme_cubit.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "features/tags/presentation/bloc/tags_bloc.h"

namespace orvane {

// The callback is moved into the subscription, which is a member, so its lifetime is tied to this
// object. An empty `reload` would throw at the first event.
BlocProviders::BlocProviders(ServiceLocator& registry, lodex::Stream<std::monostate> dataApplied,
                             std::function<void()> reload, QObject* parent)
    : QObject(parent),
      m_registry(registry),
      m_dataApplied(dataApplied.listen([reload = std::move(reload)](const std::monostate&) { reload(); }))
{
}

BlocProviders::~BlocProviders() = default;

ThemeCubit* BlocProviders::themeCubit()
{
    // The theme cubit is fetched like the others but is sent no opening event.
    if (!m_themeCubit) {
        m_themeCubit = m_registry.get<ThemeCubit>().get();
    }
    return m_themeCubit;
}

TagsBloc* BlocProviders::tagsBloc()
{
    if (!m_tagsBloc) {
        // Stored before the event is added, so a getter call made while the event is handled finds
        // the pointer and does not send the event twice.
        m_tagsBloc = m_registry.get<TagsBloc>().get();
        m_tagsBloc->add(LoadTagsEvent{});
    }
    return m_tagsBloc;
}

ActivitiesBloc* BlocProviders::activitiesBloc()
{
    if (!m_activitiesBloc) {
        m_activitiesBloc = m_registry.get<ActivitiesBloc>().get();
        m_activitiesBloc->add(WatchActivitiesEvent{});
        m_activitiesBloc->add(WatchActivityExceptionsEvent{});
    }
    return m_activitiesBloc;
}

KnowledgeBloc* BlocProviders::knowledgeBloc()
{
    if (!m_knowledgeBloc) {
        m_knowledgeBloc = m_registry.get<KnowledgeBloc>().get();
        m_knowledgeBloc->add(WatchKnowledgeItemsEvent{});
    }
    return m_knowledgeBloc;
}

SettingsBloc* BlocProviders::settingsBloc()
{
    if (!m_settingsBloc) {
        m_settingsBloc = m_registry.get<SettingsBloc>().get();
        m_settingsBloc->add(WatchSettingsStarted{});
    }
    return m_settingsBloc;
}

} // namespace orvane
