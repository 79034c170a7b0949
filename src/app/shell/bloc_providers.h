#pragma once

#include "app/theme/theme_cubit.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "features/tags/presentation/bloc/tags_bloc.h"
#include "lodex/util/stream.h"

#include <QObject>

#include <functional>

namespace orvane {

class ServiceLocator;

// Hands the shared state holders to the views. Each holder is taken from the
// registry when a view first reads it, and is sent its first events then;
// nothing here owns a holder. While it lives, every batch of server data the
// sync engine applies reloads the activities, knowledge and tags holders.
class BlocProviders : public QObject {
    Q_OBJECT
    Q_PROPERTY(orvane::ThemeCubit* themeCubit READ themeCubit CONSTANT)
    Q_PROPERTY(orvane::TagsBloc* tagsBloc READ tagsBloc CONSTANT)
    Q_PROPERTY(orvane::ActivitiesBloc* activitiesBloc READ activitiesBloc CONSTANT)
    Q_PROPERTY(orvane::KnowledgeBloc* knowledgeBloc READ knowledgeBloc CONSTANT)
    Q_PROPERTY(orvane::SettingsBloc* settingsBloc READ settingsBloc CONSTANT)

public:
    // `dataApplied` is subscribed at once and `reload` runs for each of its
    // events (the program passes the sync engine's stream and the three
    // reloads of AppLifecycle).
    BlocProviders(ServiceLocator& registry, lodex::Stream<std::monostate> dataApplied,
                  std::function<void()> reload, QObject* parent = nullptr);
    ~BlocProviders() override;

    ThemeCubit* themeCubit();
    // Loads the tags.
    TagsBloc* tagsBloc();
    // Starts watching the activities, then their exceptions.
    ActivitiesBloc* activitiesBloc();
    // Starts watching the knowledge items.
    KnowledgeBloc* knowledgeBloc();
    // Starts watching the settings.
    SettingsBloc* settingsBloc();

private:
    ServiceLocator& m_registry;
    lodex::Subscription m_dataApplied;
    ThemeCubit* m_themeCubit = nullptr;
    TagsBloc* m_tagsBloc = nullptr;
    ActivitiesBloc* m_activitiesBloc = nullptr;
    KnowledgeBloc* m_knowledgeBloc = nullptr;
    SettingsBloc* m_settingsBloc = nullptr;
};

} // namespace orvane
