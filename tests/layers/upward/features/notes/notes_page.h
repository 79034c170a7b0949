/*
 * Has moc's generated code include the navigator header, which is not included here.
 */
#pragma once

#include "core/widgets/page_context.h"
#include "app/shell/app_context.h"

class NotesPage {
    Q_MOC_INCLUDE("app/shell/page_navigator.h")
};
