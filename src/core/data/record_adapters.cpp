/*
 * Fills a type registry with the adapters of the stored record kinds, each registered for a shared
 * pointer to its record. Ids already present are left alone, so a second run on the same registry
 * adds nothing.
 */
#include "core/data/record_adapters.h"

#include "core/data/models/sync_queue_entry_adapter.h"
#include "features/activities/data/models/activity_exception_model_adapter.h"
#include "features/activities/data/models/activity_model_adapter.h"
#include "features/knowledge_base/data/models/knowledge_item_model_adapter.h"
#include "features/settings/data/models/settings_model_adapter.h"
#include "features/settings/data/models/user_preferences_model_adapter.h"
#include "features/tags/data/models/tag_model_adapter.h"
#include "lodex/registry/type_registry_impl.h"

namespace orvane {

namespace {

// Only the type id is compared: whatever adapter already holds it stays, and the new one is not
// even built. With id 10 taken, for instance, the SyncQueueEntry call does nothing.
template <typename Record, typename Adapter>
void registerOnce(lodex::TypeRegistryImpl& registry)
{
    if (!registry.isAdapterRegistered(Adapter::kTypeId)) {
        registry.registerAdapter<std::shared_ptr<Record>>(std::make_shared<Adapter>());
    }
}

} // namespace

void registerRecordAdapters(lodex::TypeRegistryImpl& registry)
{
    registerOnce<ActivityModel, ActivityModelAdapter>(registry);
    registerOnce<ActivityExceptionModel, ActivityExceptionModelAdapter>(registry);
    registerOnce<KnowledgeItemModel, KnowledgeItemModelAdapter>(registry);
    registerOnce<UserPreferencesModel, UserPreferencesModelAdapter>(registry);
    registerOnce<TagModel, TagModelAdapter>(registry);
    registerOnce<SettingsModel, SettingsModelAdapter>(registry);
    registerOnce<SyncQueueEntry, SyncQueueEntryAdapter>(registry);
}

} // namespace orvane
