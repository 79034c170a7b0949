#include "features/activities/presentation/detail/activity_detail_save_hooks.h"

#include "features/activities/presentation/detail/activity_detail_page_state.h"

namespace orvane {

QCoro::Task<bool> saveActivityDetail(ActivityDetailPageState& page)
{
    (void)page;
    co_return true;
}

QCoro::Task<> autoSaveActivityDetail(ActivityDetailPageState& page)
{
    (void)page;
    co_return;
}

QCoro::Task<> deleteActivityDetail(ActivityDetailPageState& page)
{
    (void)page;
    co_return;
}

} // namespace orvane
